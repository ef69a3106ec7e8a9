#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/DataFile.h"

#include <QFile>
#include <vector>

namespace {

struct Line {
    QByteArray raw;     // the bytes of the line as stored, without its line end
    QByteArray ending;  // "\r\n", "\n" or "" for a last line without one
};

std::vector<Line> splitLines(const QByteArray& data)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines.push_back({data.mid(start), {}});
            break;
        }
        qsizetype end = nl;
        QByteArray ending("\n");
        if (end > start && data[end - 1] == '\r') {
            --end;
            ending = "\r\n";
        }
        lines.push_back({data.mid(start, end - start), ending});
        start = nl + 1;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && (isBlank(s[e - 1]) || s[e - 1] == '\r'))
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The section name of a line, or nullopt when the line is not a section line.
std::optional<QByteArray> sectionName(const QByteArray& raw)
{
    const QByteArray t = trimBlanks(raw);
    if (!t.startsWith('['))
        return std::nullopt;
    qsizetype close = t.lastIndexOf(']');
    QByteArray inner = close > 0 ? t.mid(1, close - 1) : t.mid(1);
    return trimBlanks(inner);
}

// Splits a key line into its key name and raw value; a line without "=" is a
// key with an empty value.
void splitKey(const QByteArray& raw, QByteArray* key, QByteArray* value)
{
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0) {
        *key = trimBlanks(raw);
        value->clear();
        return;
    }
    *key = trimBlanks(raw.left(eq));
    *value = trimBlanks(raw.mid(eq + 1));
}

struct Location {
    qsizetype sectionLine = -1;  // index of the section's header line
    qsizetype keyLine = -1;      // index of the key's line within the file
    qsizetype lastLine = -1;     // last non-blank line of the section
};

Location locate(const std::vector<Line>& lines, const QByteArray& section, const QByteArray& key)
{
    Location loc;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const QByteArray& raw = lines[i].raw;
        if (auto name = sectionName(raw)) {
            if (inSection)
                break;  // the first matching section ends here
            if (sameName(*name, section)) {
                inSection = true;
                loc.sectionLine = i;
                loc.lastLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (trimBlanks(raw).isEmpty())
            continue;
        loc.lastLine = i;
        if (loc.keyLine < 0) {
            QByteArray k, v;
            splitKey(raw, &k, &v);
            if (!k.isEmpty() && sameName(k, key))
                loc.keyLine = i;
        }
    }
    return loc;
}

bool readFile(const QString& file, QByteArray* data)
{
    return readDataFile(file, data) == DataFileRead::Read;
}

} // namespace

namespace inifile {

int getPrivateProfileString(const QString& section, const QString& key, QString* out, int capacity,
                            const QString& file)
{
    out->clear();
    QByteArray data;
    if (capacity <= 1 || !readFile(file, &data))
        return 0;
    const auto lines = splitLines(data);
    const Location loc = locate(lines, cp1252::encode(section), cp1252::encode(key));
    if (loc.keyLine < 0)
        return 0;
    QByteArray k, v;
    splitKey(lines[loc.keyLine].raw, &k, &v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    if (v.size() > capacity - 1)
        v.truncate(capacity - 1);
    *out = cp1252::decode(v);
    return int(v.size());
}

bool writePrivateProfileString(const QString& section, const QString& key,
                               const std::optional<QString>& value, const QString& file)
{
    QByteArray data;
    const bool existed = readFile(file, &data);
    if (!existed && QFile::exists(file))
        return false;  // present but unreadable: never overwrite what we cannot read
    auto lines = splitLines(data);
    const QByteArray sec = cp1252::encode(section);
    const QByteArray k = cp1252::encode(key);
    const Location loc = locate(lines, sec, k);

    QByteArray v;
    if (value) {
        // The Windows call takes a C string: the value ends at its first NUL.
        // Callers rely on this to keep a key with an empty value.
        v = cp1252::encode(value->left(value->indexOf(QChar(0))));
        qsizetype b = 0;
        while (b < v.size() && isBlank(v[b]))
            ++b;
        v = v.mid(b);
    }

    if (!value) {
        if (loc.keyLine < 0)
            return true;  // nothing to delete; leave the file untouched
        // Every line of the key in the section goes, so that a duplicate further
        // down cannot come back as the key's value once the first is deleted.
        for (qsizetype i = qsizetype(lines.size()) - 1; i >= loc.keyLine; --i) {
            if (i > loc.lastLine)
                continue;
            QByteArray fileKey, oldValue;
            splitKey(lines[i].raw, &fileKey, &oldValue);
            if (!sectionName(lines[i].raw) && !fileKey.isEmpty() && sameName(fileKey, k))
                lines.erase(lines.begin() + i);
        }
    } else if (loc.keyLine >= 0) {
        QByteArray fileKey, oldValue;
        splitKey(lines[loc.keyLine].raw, &fileKey, &oldValue);
        lines[loc.keyLine].raw = fileKey + '=' + v;
        if (lines[loc.keyLine].ending.isEmpty())
            lines[loc.keyLine].ending = "\r\n";
    } else if (loc.sectionLine >= 0) {
        Line &after = lines[loc.lastLine];
        if (after.ending.isEmpty())
            after.ending = "\r\n";
        lines.insert(lines.begin() + loc.lastLine + 1, Line{k + '=' + v, "\r\n"});
    } else {
        if (!lines.empty() && lines.back().ending.isEmpty())
            lines.back().ending = "\r\n";
        lines.push_back(Line{'[' + sec + ']', "\r\n"});
        lines.push_back(Line{k + '=' + v, "\r\n"});
    }

    QByteArray outData;
    outData.reserve(data.size() + v.size() + k.size() + 8);
    for (const Line& l : lines)
        outData += l.raw + l.ending;
    // Writing back what the file already holds changes nothing, and must not
    // fail only because the file cannot be written.
    if (existed && outData == data)
        return true;
    return writeFileAtomically(file, outData);
}

} // namespace inifile
