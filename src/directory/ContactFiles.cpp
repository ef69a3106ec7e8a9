/*
 * Turns address-book files into recipients and recipients back into files. readImportFile tells
 * vCard from CSV by file name or first bytes. CSV text is decoded, split into rows and its first
 * row checked for headings; vCard lines are unfolded and each card read directly. planImport marks
 * each contact for adding or skipping against existing numbers, and recordsToAdd builds records
 * from the added ones. Export filters with recordsToExport and writes UTF-8 CSV or vCard 4.0.
 */
#include "directory/ContactFiles.h"

#include "directory/ContactFileTexts.h"
#include "platform/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// A UTF-8 byte order mark settles the encoding and is dropped. Otherwise the bytes are tried as
// strict UTF-8, and on any invalid sequence the whole input is decoded as Windows-1252 instead.
// *utf8 tells the caller which was used.
QString decodeText(const QByteArray& bytes, bool* utf8)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *utf8 = true;
        return QString::fromUtf8(bytes.mid(3));
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    *utf8 = !decoder.hasError();
    return *utf8 ? text : cp1252::decode(bytes);
}

// Looks only at the first line, counting commas and semicolons outside quotes; semicolons win only
// when there are strictly more. For "Name;Number" that is 0 against 1, giving ';', while a line
// with neither gives ','.
QChar chooseDelimiter(const QString& text)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

bool blankRow(const QStringList& row)
{
    for (const QString& f : row)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// Matches substrings, so "mobil" also catches "mobile" and "tel" catches "telefon".
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (text.contains(QString::fromUtf8(w)))
            return true;
    return false;
}

QString digitsOf(const QString& number)
{
    QString out;
    for (const QChar c : number)
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

// Example: " +358 40 123-4567" gives "+358401234567"; a "+" anywhere but first after trimming is
// dropped with the other non-digits.
QString storedNumber(const QString& typed)
{
    // Separators people type ("040 123-4567") are dropped; a leading "+" stays.
    return (typed.trimmed().startsWith(QLatin1Char('+')) ? QStringLiteral("+") : QString()) + digitsOf(typed);
}

namespace {

QString unstorableIn(const QStringList& texts)
{
    // Each character with no Windows-1252 code is listed once, in the order first met.
    QString out;
    for (const QString& t : texts)
        for (const QChar c : t)
            if (cp1252::codeOf(c) < 0 && !out.contains(c))
                out += c;
    return out;
}

// ---- vCard helpers ----

QString unescapeVCard(const QString& value)
{
    // A backslash before n or N becomes a line break and before any other character stands for
    // that character; a trailing lone backslash is kept.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
        } else {
            out += value.at(i);
        }
    }
    return out;
}

// Splits at `separator` where it is not escaped.
QStringList splitVCard(const QString& value, QChar separator)
{
    // Escape pairs are copied whole while splitting, so an escaped separator never splits, and are
    // unescaped afterwards. "Doe;John\;Jr;;" gives "Doe", "John;Jr", "" and "", and empty input
    // gives one empty part.
    QStringList out{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            out.last() += value.mid(i, 2);
            ++i;
        } else if (value.at(i) == separator) {
            out << QString();
        } else {
            out.last() += value.at(i);
        }
    }
    for (QString& part : out)
        part = unescapeVCard(part);
    return out;
}

QByteArray decodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        // An "=" is replaced only when the next two bytes make exactly one byte through fromHex,
        // so "=3D" gives "=" and any other "=" stays as it is.
        if (in.at(i) == '=' && i + 2 < in.size() && QByteArray::fromHex(in.mid(i + 1, 2)).size() == 1) {
            out += QByteArray::fromHex(in.mid(i + 1, 2));
            i += 2;
        } else {
            out += in.at(i);
        }
    }
    return out;
}

QString escapeVCard(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        // The added backslashes let unescapeVCard and splitVCard read these characters back
        // unchanged.
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Content lines are folded at 75 octets, never inside a UTF-8 sequence.
QByteArray foldedLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    // width counts the bytes on the current physical line, and a break goes only before a byte
    // that starts a character, never before a continuation byte. With 80 ASCII bytes the first
    // line holds 74, followed by "\r\n " and the last 6, where the leading space counts as 1.
    int width = 0;
    for (const char byte : bytes) {
        const bool startsCharacter = (quint8(byte) & 0xC0) != 0x80;
        if (startsCharacter && width >= 74) {
            out += "\r\n ";
            width = 1;
        }
        out += byte;
        ++width;
    }
    return out + "\r\n";
}

QString csvField(const QString& text)
{
    // Semicolons are quoted as well as commas, so the field stays whole whichever delimiter
    // chooseDelimiter later picks. Inner quotes are doubled: x"y is written as "x""y".
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       text.contains(QLatin1Char(';')) || text != text.trimmed();
    if (!quote)
        return text;
    QString q = text;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A stored field as people read it: padding (spaces, NULs) gone.
QString shown(const QString& field)
{
    QString s = field;
    // NULs become spaces before trimming, so inner padding stays as a space.
    s.replace(QChar(0), QLatin1Char(' '));
    return s.trimmed();
}

} // namespace

CsvTable readCsv(const QByteArray& bytes)
{
    CsvTable table;
    const QString text = decodeText(bytes, &table.utf8);
    table.delimiter = chooseDelimiter(text);
    QStringList row{QString()};
    bool quoted = false;
    // A quote opens quoted mode anywhere, also mid-field; inside it a doubled quote is one literal
    // quote, and delimiters and line breaks are kept as field text. Outside quotes, CR, LF or CR
    // LF ends the row, and rows whose fields are all blank are dropped; rows may differ in length.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                row.last() += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                row.last() += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == table.delimiter) {
            row << QString();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (!blankRow(row))
                table.rows << row;
            row = QStringList{QString()};
        } else {
            row.last() += c;
        }
    }
    if (!blankRow(row))
        table.rows << row;
    return table;
}

CsvColumns recogniseColumns(const QStringList& firstRow)
{
    CsvColumns columns;
    bool mobileFound = false;
    // Checks run in a fixed order: excluded words, then number, group, first name, last name and
    // plain name last, so "First Name" reaches firstName before the name check sees it.
    for (int i = 0; i < firstRow.size(); ++i) {
        const QString h = firstRow.at(i).trimmed().toLower();
        if (containsAny(h, {"type", "tyyppi", "typ", "label", "fax", "faksi", "pager", "hakulaite", "middle", "nick",
                            "company", "organi", "yritys", "företag", "phonetic", "yomi", "mail"}))
            continue; // "Phone 1 - Type" says what the next column holds; "Middle Name" is no whole name
        const bool mobile = containsAny(h, {"mobile", "mobil", "matkapuhelin", "cell", "gsm", "känny"});
        if (mobile || containsAny(h, {"phone", "number", "puhelin", "numero", "telefon", "tel", "nummer"})) {
            // The first mobile column, or the first phone column; the others
            // stand in for it on rows where it is empty.
            if (columns.number < 0 || (mobile && !mobileFound)) {
                // Example: the headings "Phone" then "Mobile" make column 0 the number first; the
                // mobile column then takes over, and 0 moves to the front of otherNumbers.
                if (columns.number >= 0)
                    columns.otherNumbers.prepend(columns.number);
                columns.number = i;
                mobileFound = mobile;
            } else {
                columns.otherNumbers << i;
            }
        } else if (containsAny(h, {"group", "ryhmä", "grupp", "categor", "kategori", "luokka"})) {
            columns.groups << i;
        } else if (containsAny(h, {"first", "given", "etunimi", "förnamn"})) {
            columns.firstName = columns.firstName < 0 ? i : columns.firstName;
        } else if (containsAny(h, {"last", "family", "sukunimi", "efternamn"})) {
            columns.lastName = columns.lastName < 0 ? i : columns.lastName;
        } else if (columns.name < 0 && containsAny(h, {"name", "nimi", "namn"})) {
            columns.name = i;
        }
    }
    // Without a number column the first row is taken as data, not headings, and every column
    // choice goes back to its default.
    columns.header = columns.number >= 0;
    if (!columns.header)
        columns = CsvColumns{};
    return columns;
}

QList<Contact> contactsFromCsv(const CsvTable& table, const CsvColumns& columns)
{
    QList<Contact> out;
    // Short rows cause no trouble, since QList::value gives an empty string for an index past the
    // end or a negative one.
    for (qsizetype r = columns.header ? 1 : 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows.at(r);
        Contact c;
        c.name = row.value(columns.name).trimmed();
        if (c.name.isEmpty())
            c.name = (row.value(columns.firstName).trimmed() + QLatin1Char(' ') + row.value(columns.lastName).trimmed())
                         .trimmed();
        c.number = row.value(columns.number).trimmed();
        // Fallback numbers are tried in otherNumbers order, so a row with an empty mobile cell
        // takes the number column it replaced.
        for (qsizetype n = 0; c.number.isEmpty() && n < columns.otherNumbers.size(); ++n)
            c.number = row.value(columns.otherNumbers.at(n)).trimmed();
        // Built once for all calls. Example: the cell "* starred ::: Friends" gives the groups
        // "starred" and "Friends", and a "* myContacts" part is dropped.
        static const QRegularExpression groupSeparator(QStringLiteral(" ::: |;"));
        for (const int g : columns.groups) {
            // Address books put several groups in one cell: "a ::: b", "a;b".
            for (const QString& part : row.value(g).split(groupSeparator))
                if (!part.trimmed().isEmpty() && part.trimmed() != QLatin1String("* myContacts"))
                    c.groups << part.trimmed().remove(QLatin1Char('*')).trimmed();
        }
        out << c;
    }
    return out;
}

QList<Contact> readVCards(const QByteArray& bytes)
{
    // Unfold first: a line break followed by a space or tab continues the line.
    QByteArray unfolded = bytes;
    // Unfolding works on the raw bytes before splitting, so a continued value is whole before its
    // encoding is looked at.
    unfolded.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
    // Older exports break quoted-printable values with "=" at the end of a line.
    QList<QByteArray> lines;
    for (QByteArray line : unfolded.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A line is joined to the next only when it ends with "=" and its part before the first
        // colon names QUOTED-PRINTABLE.
        if (!lines.isEmpty() && lines.last().endsWith('=') &&
            lines.last().left(lines.last().indexOf(':')).toUpper().contains("QUOTED-PRINTABLE")) {
            lines.last().chop(1);
            lines.last() += line;
        } else {
            lines << line;
        }
    }
    QList<Contact> out;
    struct Card {
        QString fn, n;
        QStringList mobiles, others, groups;
    } card;
    bool inCard = false;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        QByteArray head = line.left(colon).toUpper();
        QByteArray raw = line.mid(colon + 1);
        const QList<QByteArray> params = head.split(';');
        QByteArray property = params.first();
        if (const qsizetype dot = property.indexOf('.'); dot >= 0)
            property = property.mid(dot + 1); // "item1.TEL"
        // BEGIN starts a fresh card even if the previous one had no END; lines outside a card are
        // ignored.
        if (property == "BEGIN" && raw.trimmed().toUpper() == "VCARD") {
            card = Card{};
            inCard = true;
            continue;
        }
        if (!inCard)
            continue;
        if (property == "END") {
            // FN wins over N. All mobile numbers are used, or else only the first other number.
            // Each gives its own contact with the same name and groups, and a card with no TEL
            // adds nothing.
            const QString name = !card.fn.isEmpty() ? card.fn : card.n;
            const QStringList numbers = !card.mobiles.isEmpty() ? card.mobiles : card.others.mid(0, 1);
            for (const QString& number : numbers)
                out << Contact{name, number, card.groups};
            inCard = false;
            continue;
        }
        if (head.contains("QUOTED-PRINTABLE"))
            raw = decodeQuotedPrintable(raw);
        bool utf8 = true;
        // Each value is decoded on its own, so one card may mix UTF-8 and Windows-1252 lines.
        const QString value = decodeText(raw, &utf8);
        if (property == "FN") {
            card.fn = unescapeVCard(value).trimmed();
        } else if (property == "N") {
            const QStringList n = splitVCard(value, QLatin1Char(';'));
            // N lists the family name first, so "Doe;John;;;" gives "John Doe".
            card.n = (n.value(1) + QLatin1Char(' ') + n.value(0)).trimmed();
        } else if (property == "TEL") {
            QString number = unescapeVCard(value).trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4).section(QLatin1Char(';'), 0, 0);
            const bool mobile = head.contains("CELL") || head.contains("MOBILE");
            (mobile ? card.mobiles : card.others) << number;
        } else if (property == "CATEGORIES") {
            for (const QString& g : splitVCard(value, QLatin1Char(',')))
                if (!g.trimmed().isEmpty())
                    card.groups << g.trimmed();
        }
    }
    return out;
}

QList<ImportRow> planImport(const QList<Contact>& contacts, const QList<QString>& existingNumbers)
{
    QSet<QString> seen;
    // Numbers compare by digits alone: "040 123 4567" matches "0401234567", but "+35840..." does
    // not match "040...".
    for (const QString& n : existingNumbers)
        if (!digitsOf(n).isEmpty())
            seen.insert(digitsOf(n));
    QList<ImportRow> plan;
    for (const Contact& c : contacts) {
        ImportRow row;
        row.contact = c;
        // A line break or tab inside a cell would end up inside a grid box.
        row.contact.name = c.name.simplified();
        for (QString& g : row.contact.groups)
            g = g.simplified();
        const QString digits = digitsOf(c.number);
        // Checked in order: no digits, then a stored form (with its leading "+") that is too long,
        // then a number already seen.
        if (digits.isEmpty())
            row.action = ImportRow::Action::SkipNoNumber;
        else if (storedNumber(c.number).size() > RecipientRecord::NumberWidth)
            row.action = ImportRow::Action::SkipNumberTooLong;
        else if (seen.contains(digits))
            row.action = ImportRow::Action::SkipDuplicate;
        // Every row's digits join the seen set whatever its action, so of two rows with the same
        // number in the file only the first can be added.
        seen.insert(digits);
        const Contact& k = row.contact;
        // The flags are worked out on the simplified text, and unstorable characters are looked
        // for only in the groups that will be kept.
        row.nameCut = k.name.size() > RecipientRecord::NameWidth;
        row.groupCut = k.groups.size() > RecipientRecord::GroupCount;
        for (const QString& g : k.groups.mid(0, RecipientRecord::GroupCount))
            row.groupCut = row.groupCut || g.size() > RecipientRecord::GroupWidth;
        row.unstorable = unstorableIn(QStringList{k.name, k.number} + k.groups.mid(0, RecipientRecord::GroupCount));
        plan << row;
    }
    return plan;
}

bool importAdds(const ImportRow& row, bool replaceUnstorable)
{
    // An Add row with characters Windows-1252 lacks is added only when replaceUnstorable is set.
    return row.action == ImportRow::Action::Add && (row.unstorable.isEmpty() || replaceUnstorable);
}

QString importRowAction(const ImportRow& row, bool replaceUnstorable)
{
    const ContactFileTexts& t = contactFileTexts();
    switch (row.action) {
    case ImportRow::Action::SkipDuplicate: return t.skipDuplicate;
    case ImportRow::Action::SkipNoNumber: return t.skipNoNumber;
    case ImportRow::Action::SkipNumberTooLong: return t.skipTooLong;
    case ImportRow::Action::Add: break;
    }
    // Add rows that importAdds turns away are shown as skipped for unstorable characters, so the
    // preview agrees with recordsToAdd.
    return importAdds(row, replaceUnstorable) ? t.add : t.skipUnstorable;
}

QString importRowNotes(const ImportRow& row)
{
    const ContactFileTexts& t = contactFileTexts();
    QStringList notes;
    if (row.nameCut)
        notes << t.nameCut;
    if (row.groupCut)
        notes << t.groupCut;
    if (!row.unstorable.isEmpty())
        notes << t.unstorable.arg(row.unstorable);
    return notes.join(QStringLiteral("; "));
}

QList<RecipientRecord> recordsToAdd(const QList<ImportRow>& plan, bool replaceUnstorable)
{
    QList<RecipientRecord> out;
    for (const ImportRow& row : plan) {
        if (!importAdds(row, replaceUnstorable))
            continue;
        // The record's encoding writes "?" for what Windows-1252 lacks.
        RecipientRecord r;
        r.setNumber(storedNumber(row.contact.number));
        r.setName(row.contact.name);
        for (int g = 0; g < RecipientRecord::GroupCount; ++g)
            r.setGroup(g, row.contact.groups.value(g));
        // Passing the record through its byte form leaves it holding exactly what storing keeps.
        r = RecipientRecord::fromBytes(r.toBytes());
        out << r;
    }
    return out;
}

QByteArray exportCsv(const QList<RecipientRecord>& records)
{
    // recogniseColumns knows these fixed headings, so an exported file imports again with its
    // columns found.
    QString out = QStringLiteral("Name,Number,Group 1,Group 2,Group 3\r\n");
    for (const RecipientRecord& r : records) {
        QStringList fields{csvField(shown(r.name)), csvField(shown(r.number))};
        for (const QString& g : r.groups)
            fields << csvField(shown(g));
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The byte order mark lets spreadsheet programs see UTF-8.
    return "\xEF\xBB\xBF" + out.toUtf8();
}

QByteArray exportVCards(const QList<RecipientRecord>& records)
{
    QByteArray out;
    for (const RecipientRecord& r : records) {
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        out += foldedLine(QStringLiteral("FN:") + escapeVCard(shown(r.name)));
        // With TYPE=cell, readVCards counts the number as mobile when the file is read back.
        out += foldedLine(QStringLiteral("TEL;VALUE=text;TYPE=cell:") + escapeVCard(shown(r.number)));
        QStringList groups;
        for (const QString& g : r.groups)
            if (!shown(g).isEmpty())
                groups << escapeVCard(shown(g));
        // The CATEGORIES line is left out when every group is empty.
        if (!groups.isEmpty())
            out += foldedLine(QStringLiteral("CATEGORIES:") + groups.join(QLatin1Char(',')));
        out += "END:VCARD\r\n";
    }
    return out;
}

ImportFile readImportFile(const QByteArray& bytes, const QString& fileName)
{
    ImportFile file;
    // Leading whitespace and lower case do not hide the vCard start, and it is also found right
    // after a UTF-8 byte order mark.
    const QByteArray start = bytes.left(64).trimmed().toUpper();
    file.vcard = fileName.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) ||
                 fileName.endsWith(QLatin1String(".vcard"), Qt::CaseInsensitive) || start.startsWith("BEGIN:VCARD") ||
                 start.startsWith("\xEF\xBB\xBF"
                                  "BEGIN:VCARD");
    if (file.vcard) {
        file.cards = readVCards(bytes);
    } else {
        file.table = readCsv(bytes);
        // A file with no rows gives an empty first row, which recogniseColumns turns into the
        // default columns.
        file.columns = recogniseColumns(file.table.rows.value(0));
    }
    return file;
}

// CSV contacts are worked out from table and columns at each call, so a later change to columns
// shows in the next result.
QList<Contact> ImportFile::contacts() const { return vcard ? cards : contactsFromCsv(table, columns); }

QList<RecipientRecord> recordsToExport(const QList<RecipientRecord>& records, bool onlyMarked)
{
    QList<RecipientRecord> out;
    // Blank records are never exported; with onlyMarked, unmarked ones are left out too.
    for (const RecipientRecord& r : records)
        if (!r.isBlank() && (!onlyMarked || r.isMarked()))
            out << r;
    return out;
}
