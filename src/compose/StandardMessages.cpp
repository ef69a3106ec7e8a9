/*
 * Converts between the standard messages file and a list of exactly 100 strings: loading reads the
 * bytes and parses them line by line, and saving builds the full file content and writes it
 * atomically.
 */
#include "compose/StandardMessages.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/DataFile.h"

QStringList parseStandardMessages(const QByteArray& bytes)
{
    QStringList messages;
    messages.reserve(kStandardMessageCount);
    const QString text = cp1252::decode(bytes);
    qsizetype start = 0;
    const qsizetype n = text.size();
    // CR, LF and CR LF each end a line, so "a\r\n\r\nb" gives the slots "a", "" and "b"; a final
    // line break adds no empty slot.
    for (qsizetype i = 0; i < n && messages.size() < kStandardMessageCount; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        messages.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n && messages.size() < kStandardMessageCount)
        messages.append(text.mid(start));
    // Padding to 100 lets callers index any slot.
    while (messages.size() < kStandardMessageCount)
        messages.append(QString());
    return messages;
}

QStringList loadStandardMessages(const QString& path, bool* ok)
{
    QByteArray bytes;
    const bool read = readDataFile(path, &bytes) == DataFileRead::Read;
    if (ok)
        *ok = read;
    return parseStandardMessages(read ? bytes : QByteArray());
}

QByteArray standardMessagesFileContent(const QStringList& messages)
{
    QByteArray out;
    // Counting slots rather than list entries fixes the file at 100 lines whatever the list size.
    for (int k = 0; k < kStandardMessageCount; ++k) {
        if (k < messages.size())
            out.append(cp1252::encode(messages.at(k)));
        out.append("\r\n", 2);
    }
    return out;
}

bool saveStandardMessages(const QString& path, const QStringList& messages, QString* error)
{
    return writeFileAtomically(path, standardMessagesFileContent(messages), error);
}
