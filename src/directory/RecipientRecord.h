#pragma once
#include <QByteArray>
#include <QString>

#include <array>

// One entry of the recipient directory "vastaan.dat": 102 bytes on file, in this
// order: number (20), name (50), group 1, 2, 3 (10 each), mark (signed 16-bit
// little-endian). Text fields are Windows-1252, one byte per character, padded on
// the right. Two paddings occur and mean the same: spaces (every field written
// through the grid) and NULs (fields never filled: records written past the old
// end of the file, the blank template).
//
// In memory the text fields are kept at their full width, exactly as on file, so
// a record read and written back is the same bytes.
struct RecipientRecord {
    static constexpr int Size = 102;
    static constexpr int NumberWidth = 20;
    static constexpr int NameWidth = 50;
    static constexpr int GroupWidth = 10;
    static constexpr int GroupCount = 3;

    QString number;                         // always NumberWidth characters
    QString name;                           // always NameWidth characters
    std::array<QString, GroupCount> groups; // each GroupWidth characters
    qint16 marked = 0;                      // 0 unmarked; any other value marked (the grid writes -1)

    // A record whose text fields are all NUL and whose mark is 0 (the blank template).
    RecipientRecord();

    // Decodes one record. Fewer than Size bytes (a partial record at the end of a
    // file) read as if padded with NULs, so nothing the bytes hold is dropped.
    static RecipientRecord fromBytes(const char* data, qsizetype size);
    static RecipientRecord fromBytes(const QByteArray& bytes) { return fromBytes(bytes.constData(), bytes.size()); }
    // Exactly Size bytes; a character without a Windows-1252 code becomes '?'.
    QByteArray toBytes() const;
    void appendTo(QByteArray& out) const;

    // Stores a text into a field, cut to the width and padded with spaces.
    void setNumber(const QString& text) { number = padded(text, NumberWidth); }
    void setName(const QString& text) { name = padded(text, NameWidth); }
    void setGroup(int i, const QString& text) { groups[size_t(i)] = padded(text, GroupWidth); }

    bool isMarked() const { return marked != 0; }
    // True when every text field holds only spaces and NULs; the mark does not count.
    bool isBlank() const;

    static QString padded(const QString& text, int width);

    // The same tests on a record's bytes on file (exactly Size bytes), for the
    // whole-file operations, which copy most records without decoding them.
    static bool bytesBlank(const char* record);
    static qint16 markOfBytes(const char* record);
    static void setMarkOfBytes(char* record, qint16 mark);
};

// Removes trailing space characters only; NULs are kept.
QString TrimTrailingSpaces(const QString& text);
// Replaces every NUL character by one space; the length stays.
QString BlankNuls(const QString& text);

// The numeric reading of a typed number that decides whether a row may be marked:
// blanks anywhere are skipped, an optional sign, then digits with an optional
// decimal part (or &H / &O followed by hex or octal digits); reading stops at the
// first other character. Returns whether that value is non-zero.
bool numberReadsNonZero(const QString& text);
