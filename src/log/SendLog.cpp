#include "log/SendLog.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/DataFile.h"
#include "settings/Profiles.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Windows-1252 bytes as characters, and the case-folded form of the first 256
// characters: loading a large log decodes and folds every character, so both
// are table look-ups.
struct CharTables {
    std::array<char16_t, 256> decoded;
    std::array<char16_t, 256> folded;
};

const CharTables& charTables()
{
    static const CharTables tables = [] {
        CharTables t{};
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = cp1252::decode(all);
        for (int b = 0; b < 256; ++b) {
            t.decoded[b] = text.at(b).unicode();
            t.folded[b] = QChar(char16_t(b)).toCaseFolded().unicode();
        }
        return t;
    }();
    return tables;
}

QString decodeLine(const char* bytes, qsizetype length)
{
    const CharTables& t = charTables();
    QString line(length, Qt::Uninitialized);
    QChar* out = line.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(t.decoded[static_cast<unsigned char>(bytes[i])]);
    return line;
}

// Calls lineFound(bytes, length) for every line: CR LF, a lone CR and a lone LF
// each end a line; the last line needs no line end.
template <typename F>
void forEachLine(const QByteArray& bytes, F lineFound)
{
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n')
            continue;
        lineFound(p + start, i - start);
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lineFound(p + start, n - start);
}

} // namespace

SendLog::SendLog(QObject* parent) : QAbstractListModel(parent) {}

QString SendLog::sortKey(const QString& line)
{
    const CharTables& t = charTables();
    QString key(line.size(), Qt::Uninitialized);
    QChar* out = key.data();
    const QChar* in = line.constData();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t u = in[i].unicode();
        out[i] = u < 256 ? QChar(t.folded[u]) : in[i].toCaseFolded();
    }
    return key;
}

bool SendLog::lessThan(const QString& a, const QString& b) { return sortKey(a) < sortKey(b); }

int SendLog::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

QVariant SendLog::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_lines.at(index.row());
    return {};
}

int SendLog::insertLine(const QString& line)
{
    // Binary search for the place, then one insert: a send to many recipients
    // adds many lines to a long log, and re-sorting on each would not keep up.
    QString key = sortKey(line);
    const auto it = std::upper_bound(m_keys.cbegin(), m_keys.cend(), key);
    const int row = int(it - m_keys.cbegin());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.insert(row, line);
    m_keys.insert(row, std::move(key));
    endInsertRows();
    return row;
}

void SendLog::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.removeAt(row);
    m_keys.removeAt(row);
    endRemoveRows();
}

void SendLog::clear()
{
    beginResetModel();
    m_lines.clear();
    m_keys.clear();
    endResetModel();
}

QStringList splitTextLines(const QByteArray& bytes)
{
    QStringList lines;
    forEachLine(bytes, [&](const char* p, qsizetype length) { lines.append(decodeLine(p, length)); });
    return lines;
}

void SendLog::addText(const QByteArray& bytes)
{
    struct Entry {
        QString key;
        QString line;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(m_lines.size() + bytes.count('\n') + 1));
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        entries.push_back({m_keys.at(i), m_lines.at(i)});
    const size_t before = entries.size();
    forEachLine(bytes, [&](const char* p, qsizetype length) {
        QString line = decodeLine(p, length);
        QString key = sortKey(line);
        entries.push_back({std::move(key), std::move(line)});
    });
    if (entries.size() == before)
        return;
    // One sort for the whole file. Lines already in the list come first among
    // equals, as they would had each new line been inserted on its own.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });

    beginResetModel();
    m_lines.clear();
    m_keys.clear();
    // Room for the lines of the coming sends, so that adding one line to a long
    // log does not have to move the whole list to a larger block.
    const qsizetype room = qsizetype(entries.size()) + qsizetype(entries.size()) / 4 + 64;
    m_lines.reserve(room);
    m_keys.reserve(room);
    for (Entry& e : entries) {
        m_keys.append(std::move(e.key));
        m_lines.append(std::move(e.line));
    }
    endResetModel();
}

bool SendLog::load(const QString& path)
{
    QByteArray bytes;
    if (readDataFile(path, &bytes) != DataFileRead::Read)
        return false;
    addText(bytes);
    return true;
}

QByteArray SendLog::toFileContent() const
{
    qsizetype size = 0;
    for (const QString& l : m_lines)
        size += l.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QString& l : m_lines) {
        out.append(cp1252::encode(l));
        out.append("\r\n", 2);
    }
    return out;
}

bool SendLog::save(const QString& path, QString* error) const
{
    return writeFileAtomically(path, toFileContent(), error);
}

SendLog& sendLog()
{
    static SendLog log;
    return log;
}

QString sendLogPath() { return appPaths().dataFolder + QStringLiteral("loki.txt"); }

void AppendLogLine(const QString& line) { sendLog().insertLine(line); }
