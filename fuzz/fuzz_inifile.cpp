// Initialisation files: random file bytes followed by random key writes and
// deletions. After every operation the written key must read back exactly, and
// every other key that could be read before must read the same as before.
#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Names the random file is likely to contain too; each pair of the lists is
// one key, whatever the case of its ASCII letters.
const char* const kSections[] = {"a", "B", "Lumora", "x y", "[q"};
const char* const kKeys[] = {"k", "K2", "polku", "a b", "v"};
constexpr int kSectionCount = int(std::size(kSections));
constexpr int kKeyCount = int(std::size(kKeys));

// A name as a caller may give it: in either case, with blanks around it or not.
QString spell(const char* name, bool upper, bool padded)
{
    QString s = QString::fromLatin1(name);
    if (upper)
        s = s.toUpper();
    return padded ? QStringLiteral(" \t") + s + QStringLiteral("\t ") : s;
}

QString readKey(const QString& file, int s, int k)
{
    QString out;
    inifile::getPrivateProfileString(QString::fromLatin1(kSections[s]), QString::fromLatin1(kKeys[k]), &out, 4096,
                                     file);
    return out;
}

// What the reader gives back for a written value: the writer takes the value
// as a C string (up to its first NUL) and drops leading blanks, the reader drops
// trailing blanks and one pair of matching quotes.
QString expectedRead(QByteArray v)
{
    if (const qsizetype nul = v.indexOf('\0'); nul >= 0)
        v.truncate(nul);
    qsizetype b = 0;
    while (b < v.size() && (v[b] == ' ' || v[b] == '\t'))
        ++b;
    v = v.mid(b);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.chop(1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return cp1252::decode(v);
}

[[noreturn]] void fail(const char* what, int s, int k, const QString& got, const QString& want)
{
    fprintf(stderr, "%s: [%s] %s read [%s], expected [%s] (hex)\n", what, kSections[s], kKeys[k],
            got.toUtf8().toHex(' ').constData(), want.toUtf8().toHex(' ').constData());
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir(
        QDir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("lumora-fuzz-XXXXXX")));
    static const QString file = dir.path() + QStringLiteral("/fuzz.ini");

    FuzzedDataProvider in(data, size);
    const std::string initial = in.ConsumeRandomLengthString(2048);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(initial.data(), qsizetype(initial.size()));
    }

    QString before[kSectionCount][kKeyCount];
    for (int s = 0; s < kSectionCount; ++s)
        for (int k = 0; k < kKeyCount; ++k)
            before[s][k] = readKey(file, s, k);

    for (int op = 0; op < 8 && in.remaining_bytes() > 0; ++op) {
        const int s = in.ConsumeIntegralInRange(0, kSectionCount - 1);
        const int k = in.ConsumeIntegralInRange(0, kKeyCount - 1);
        const bool upper = in.ConsumeBool();
        const bool padded = in.ConsumeBool();
        const bool remove = in.ConsumeIntegralInRange(0, 5) == 0;
        std::optional<QString> value;
        QString want;
        if (!remove) {
            // A value is one line: no line ends inside it.
            QByteArray v = QByteArray::fromStdString(in.ConsumeRandomLengthString(60));
            v.replace('\n', ' ').replace('\r', ' ');
            value = cp1252::decode(v);
            want = expectedRead(v);
        }
        const auto write = [&] {
            if (!inifile::writePrivateProfileString(spell(kSections[s], upper, padded),
                                                    spell(kKeys[k], !upper, !padded), value, file))
                abort();
        };
        write();
        // A deletion removes the first line of the key only, and a duplicate
        // further down then reads; each deletion takes one line away.
        for (int n = 0; remove && n < 4096 && !readKey(file, s, k).isEmpty(); ++n)
            write();
        const QString got = readKey(file, s, k);
        if (got != want)
            fail("written key", s, k, got, want);
        before[s][k] = got;
        for (int os = 0; os < kSectionCount; ++os)
            for (int ok = 0; ok < kKeyCount; ++ok) {
                const QString now = readKey(file, os, ok);
                if (now != before[os][ok])
                    fail("other key changed", os, ok, now, before[os][ok]);
            }
    }
    return 0;
}
