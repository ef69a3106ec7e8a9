#pragma once
#include "directory/RecipientRecord.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// People brought in from, and taken out to, the files other programs keep them
// in: CSV from spreadsheets and mail programs, vCard 3.0 and 4.0 from phones
// and address books. No library of the toolkit's generation reads either with
// these rules (header names in three languages, one entry per mobile number),
// so both readers are small and written here.

struct Contact {
    QString name;
    QString number;
    QStringList groups; // at most three are kept
};

// ---- CSV -----------------------------------------------------------------

// A CSV file read into rows: the text decoded (UTF-8 with or without a byte
// order mark, or Windows-1252 when the bytes are not UTF-8), the delimiter
// chosen (comma or semicolon, whichever splits the first line into more
// fields), quoted fields with doubled quotes and line breaks inside.
struct CsvTable {
    QList<QStringList> rows;
    QChar delimiter = QLatin1Char(',');
    bool utf8 = true;
};
CsvTable readCsv(const QByteArray& bytes);

// Which column holds what; -1 for none.
struct CsvColumns {
    int name = -1;
    int firstName = -1; // used, with lastName, when there is no whole-name column
    int lastName = -1;
    int number = -1;
    QList<int> otherNumbers; // tried in order when a row's number cell is empty
    QList<int> groups;
    bool header = false; // the first row names the columns and is not a contact
};
// The columns named in the first row by their common names in English,
// Finnish and Swedish (name/nimi/namn, number/phone/mobile/puhelin/telefon/
// matkapuhelin/mobil, group/ryhmä/grupp/category); header false when the
// first row names no number column.
CsvColumns recogniseColumns(const QStringList& firstRow);
QList<Contact> contactsFromCsv(const CsvTable& table, const CsvColumns& columns);

// ---- vCard ---------------------------------------------------------------

// Every card of a vCard 3.0 or 4.0 file (folded lines joined, escapes read,
// quoted-printable names of older exports decoded). A card gives one contact
// per mobile number (TEL of type cell), or its first number when none is
// marked mobile, or none when it has no number; FN (or N) is the name and
// CATEGORIES the groups.
QList<Contact> readVCards(const QByteArray& bytes);

// ---- A file chosen for import ---------------------------------------------

// A vCard file (by its name's ending or its first line) or a CSV file with the
// columns its header names; the user may choose other columns before the
// contacts are taken.
struct ImportFile {
    bool vcard = false;
    QList<Contact> cards; // vCard
    CsvTable table;       // CSV
    CsvColumns columns;   // CSV: recognised, or chosen by the user
    QList<Contact> contacts() const;
};
ImportFile readImportFile(const QByteArray& bytes, const QString& fileName);

// ---- What an import would do ----------------------------------------------

struct ImportRow {
    enum class Action { Add, SkipDuplicate, SkipNoNumber, SkipNumberTooLong };
    Contact contact;
    Action action = Action::Add;
    bool nameCut = false;  // longer than the name field
    bool groupCut = false; // a group longer than its field, or more than three
    QString unstorable;    // characters Windows-1252 cannot hold, each once
};

// The plan for adding `contacts` to a directory whose numbers are `existing`:
// a number whose digits are already there (or earlier in the same import) is
// skipped, as is a contact without a number or one whose number, as stored,
// is longer than its field.
QList<ImportRow> planImport(const QList<Contact>& contacts, const QList<QString>& existingNumbers);

// Whether recordsToAdd() adds the row; what the preview says happens to it
// (added, or skipped and why) and its notes (what is cut, what cannot be
// stored), in the edition's words.
bool importAdds(const ImportRow& row, bool replaceUnstorable);
QString importRowAction(const ImportRow& row, bool replaceUnstorable);
QString importRowNotes(const ImportRow& row);

// A number as an import stores it: its digits, a leading "+" kept.
QString storedNumber(const QString& typed);

// The records an import adds: numbers as digits (a leading "+" kept), texts cut
// to their fields, characters Windows-1252
// cannot hold replaced by "?" only when `replaceUnstorable` is set (otherwise
// such a row is left out), unmarked.
QList<RecipientRecord> recordsToAdd(const QList<ImportRow>& plan, bool replaceUnstorable);

// ---- Export ----------------------------------------------------------------

// The entries an export writes: every non-blank one, or the marked ones only.
QList<RecipientRecord> recordsToExport(const QList<RecipientRecord>& records, bool onlyMarked);
// UTF-8 CSV with a header row (Name,Number,Group 1,Group 2,Group 3), CR LF.
QByteArray exportCsv(const QList<RecipientRecord>& records);
// One vCard 4.0 per record: FN, TEL of type cell, CATEGORIES for the groups.
QByteArray exportVCards(const QList<RecipientRecord>& records);
