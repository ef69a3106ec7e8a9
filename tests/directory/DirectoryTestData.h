#pragma once
// Building and reading "vastaan.dat" byte by byte for the directory tests.
#include "platform/Cp1252.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testdata {

inline QByteArray field(const QString& text, int width, char pad = ' ')
{
    QByteArray b = cp1252::encode(text);
    b.append(QByteArray(width - b.size(), pad));
    return b;
}

// One 102-byte record; `pad` fills the text fields (' ' as the grid writes, '\0' as never filled).
inline QByteArray record(const QString& number, const QString& name, const QString& g1 = {},
                         const QString& g2 = {}, const QString& g3 = {}, qint16 mark = 0, char pad = ' ')
{
    QByteArray r = field(number, 20, pad) + field(name, 50, pad) + field(g1, 10, pad) + field(g2, 10, pad) +
                   field(g3, 10, pad);
    r.append(char(quint16(mark) & 0xFF)).append(char(quint16(mark) >> 8));
    return r;
}

inline QByteArray blankRecord(char pad = ' ') { return record({}, {}, {}, {}, {}, 0, pad); }

struct Entry {
    QString number, name, g1, g2, g3;
    qint16 mark;
};

// The file's records as trimmed texts (NULs shown as spaces) and marks.
inline QList<Entry> entries(const QByteArray& file)
{
    QList<Entry> out;
    auto text = [&](qsizetype at, int width) {
        QString s = cp1252::decode(file.mid(at, width));
        s.replace(QChar(0), QLatin1Char(' '));
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    for (qsizetype at = 0; at + 102 <= file.size(); at += 102) {
        const qint16 mark = qint16(quint8(file[at + 100]) | (quint8(file[at + 101]) << 8));
        out.append(
            {text(at, 20), text(at + 20, 50), text(at + 70, 10), text(at + 80, 10), text(at + 90, 10), mark});
    }
    return out;
}

inline QStringList names(const QByteArray& file)
{
    QStringList out;
    for (const Entry& e : entries(file))
        out << e.name;
    return out;
}

inline QList<qint16> marks(const QByteArray& file)
{
    QList<qint16> out;
    for (const Entry& e : entries(file))
        out << e.mark;
    return out;
}

} // namespace testdata
