// The send log and the standard messages: random file bytes through their
// loaders. The log comes out sorted; whatever is loaded and saved loads back the
// same; the standard messages always give 100 messages that survive a round trip.
#include "FuzzSupport.h"
#include "compose/StandardMessages.h"
#include "log/SendLog.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool logFile = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString folder = fuzzFolder();

    if (logFile) {
        const QString path = folder + QStringLiteral("loki.txt");
        writeWholeFile(path, bytes);
        SendLog log;
        FUZZ_CHECK(log.load(path));
        // The log's order: the lines' characters compared case-folded.
        const auto folded = [](const QString& s) {
            QList<char16_t> key;
            for (const QChar c : s)
                key << c.toCaseFolded().unicode();
            return key;
        };
        for (int i = 1; i < log.count(); ++i)
            FUZZ_CHECK(!(folded(log.line(i)) < folded(log.line(i - 1))));
        for (const QString& line : log.lines())
            FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        QString error;
        FUZZ_CHECK(log.save(path, &error));
        SendLog again;
        FUZZ_CHECK(again.load(path));
        FUZZ_CHECK(again.lines() == log.lines());
        FUZZ_CHECK(readWholeFile(path) == log.toFileContent());
    } else {
        const QString path = folder + QStringLiteral("vakiot.dat");
        writeWholeFile(path, bytes);
        bool ok = false;
        const QStringList messages = loadStandardMessages(path, &ok);
        FUZZ_CHECK(ok);
        FUZZ_CHECK(messages.size() == kStandardMessageCount);
        FUZZ_CHECK(messages == parseStandardMessages(bytes));
        QString error;
        FUZZ_CHECK(saveStandardMessages(path, messages, &error));
        FUZZ_CHECK(loadStandardMessages(path) == messages);
    }
    return 0;
}
