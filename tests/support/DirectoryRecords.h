#pragma once
// Building and reading the recipient directory "vastaan.dat" byte by byte, for
// every test that needs one: 102-byte records of number (20), name (50), three
// groups (10 each) in Windows-1252, then the mark as a little-endian 16-bit
// number. Written here apart from the program's own record code, so a fault in
// that code cannot hide in the tests' expectations.
#include "platform/Cp1252.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testdata {

inline QByteArray field(const QString& text, int width, char pad = ' ')
{
    QByteArray b = cp1252::encode(text);
    b.append(QByteArray(width - b.size(), pad));
    return b;
}

// One 102-byte record; `pad` fills the text fields (' ' as the grid writes, '\0' as never filled).
inline QByteArray record(const QString& number, const QString& name, const QString& g1 = {}, const QString& g2 = {},
                         const QString& g3 = {}, qint16 mark = 0, char pad = ' ')
{
    QByteArray r = field(number, 20, pad) + field(name, 50, pad) + field(g1, 10, pad) + field(g2, 10, pad) +
                   field(g3, 10, pad);
    r.append(char(quint16(mark) & 0xFF)).append(char(quint16(mark) >> 8));
    return r;
}

// A record with only a number and a name, marked as a send marks it (-1) or not.
inline QByteArray person(const QString& number, const QString& name, bool marked)
{
    return record(number, name, {}, {}, {}, qint16(marked ? -1 : 0));
}

inline QByteArray blankRecord(char pad = ' ') { return record({}, {}, {}, {}, {}, 0, pad); }

// A file of the records in order.
inline QByteArray records(const QList<QByteArray>& list)
{
    QByteArray out;
    for (const QByteArray& r : list)
        out += r;
    return out;
}

// A directory of n entries "Name<i>" numbered "<i+1>", each with the given mark.
inline QByteArray numbered(int n, qint16 mark = 0)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += record(QString::number(i + 1), QStringLiteral("Name%1").arg(i), {}, {}, {}, mark);
    return out;
}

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
        out.append({text(at, 20), text(at + 20, 50), text(at + 70, 10), text(at + 80, 10), text(at + 90, 10), mark});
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
