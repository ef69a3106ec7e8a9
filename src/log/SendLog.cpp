#include "log/SendLog.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/DataFile.h"
#include "platform/FileLock.h"
#include "platform/Logging.h"
#include "settings/Profiles.h"

#include <QCryptographicHash>

#include <algorithm>
#include <array>

namespace {

// Windows-1252 bytes as characters, and each byte's rank in the list's order:
// bytes whose characters are equal when case-folded share a rank, and ranks
// ascend with the folded characters. Comparing the ranks of two lines byte by
// byte orders them exactly as comparing their case-folded texts would.
struct CharTables {
    std::array<char16_t, 256> decoded;
    std::array<uchar, 256> rank;
};

const CharTables& charTables()
{
    static const CharTables tables = [] {
        CharTables t{};
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = cp1252::decode(all);
        std::array<char16_t, 256> folded{};
        for (int b = 0; b < 256; ++b) {
            t.decoded[b] = text.at(b).unicode();
            folded[b] = text.at(b).toCaseFolded().unicode();
        }
        std::array<char16_t, 256> distinct = folded;
        std::sort(distinct.begin(), distinct.end());
        const auto end = std::unique(distinct.begin(), distinct.end());
        for (int b = 0; b < 256; ++b)
            t.rank[b] = uchar(std::lower_bound(distinct.begin(), end, folded[b]) - distinct.begin());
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

// Calls lineFound(offset, length) for every line of bytes[from, size): CR LF,
// a lone CR and a lone LF each end a line; the last line needs no line end.
template <typename F> void forEachLine(const QByteArray& bytes, qsizetype from, F lineFound)
{
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = from;
    for (qsizetype i = from; i < n; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n')
            continue;
        lineFound(start, i - start);
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lineFound(start, n - start);
}

QByteArray digestOf(const QByteArray& bytes, qsizetype length)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.constData(), length), QCryptographicHash::Sha256);
}

QByteArray encodedLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out.append(cp1252::encode(line)).append("\r\n", 2);
    return out;
}

} // namespace

SendLog::SendLog(QObject* parent) : QAbstractListModel(parent), m_fileDigest(digestOf(QByteArray(), 0)) {}

void SendLog::markFile(const QByteArray& content)
{
    m_fileSize = content.size();
    m_fileDigest = digestOf(content, content.size());
}

SendLog::Entry SendLog::entryFor(qint64 at, qint64 length) const
{
    const auto& rank = charTables().rank;
    const auto* p = reinterpret_cast<const uchar*>(m_text.constData() + at);
    quint64 head = 0;
    for (int i = 0; i < 8; ++i)
        head = head << 8 | (i < length ? rank[p[i]] : 0);
    return {head, at, length};
}

bool SendLog::less(const Entry& a, const Entry& b) const
{
    if (a.head != b.head)
        return a.head < b.head;
    // The heads are equal: so are the first eight bytes' ranks, as far as both
    // lines reach. (A rank of 0 in a head is either a NUL or the end of a
    // shorter line; the lengths below tell them apart.)
    const auto& rank = charTables().rank;
    const auto* pa = reinterpret_cast<const uchar*>(m_text.constData() + a.at);
    const auto* pb = reinterpret_cast<const uchar*>(m_text.constData() + b.at);
    const qint64 common = std::min(a.length, b.length);
    for (qint64 i = std::min<qint64>(8, common); i < common; ++i)
        if (rank[pa[i]] != rank[pb[i]])
            return rank[pa[i]] < rank[pb[i]];
    if (a.length != b.length)
        return a.length < b.length;
    return a.at < b.at; // equal lines: the one that came first
}

int SendLog::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant SendLog::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const Entry& e = m_entries[size_t(index.row())];
    if (e.length <= ShownLength)
        return decodeLine(m_text.constData() + e.at, e.length);
    return decodeLine(m_text.constData() + e.at, ShownLength) + QChar(0x2026);
}

QStringList SendLog::lines() const
{
    QStringList out;
    out.reserve(count());
    for (const Entry& e : m_entries)
        out.append(decodeLine(m_text.constData() + e.at, e.length));
    return out;
}

QString SendLog::line(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    const Entry& e = m_entries[size_t(row)];
    return decodeLine(m_text.constData() + e.at, e.length);
}

int SendLog::insertLine(const QString& line)
{
    // Binary search for the place, then one insert: a send to many recipients
    // adds many lines to a long log, and re-sorting on each would not keep up.
    const QByteArray bytes = cp1252::encode(line);
    const qint64 at = m_text.size();
    m_text.append(bytes).append("\r\n", 2);
    const Entry entry = entryFor(at, bytes.size());
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                                     [this](const Entry& a, const Entry& b) { return less(a, b); });
    const int row = int(it - m_entries.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(it, entry);
    endInsertRows();
    return row;
}

void SendLog::removeLine(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

void SendLog::clear()
{
    beginResetModel();
    m_entries = {};
    m_text = QByteArray();
    endResetModel();
}

QStringList splitTextLines(const QByteArray& bytes)
{
    QStringList lines;
    forEachLine(bytes, 0,
                [&](qsizetype at, qsizetype length) { lines.append(decodeLine(bytes.constData() + at, length)); });
    return lines;
}

void SendLog::addText(QByteArray bytes)
{
    if (bytes.isEmpty())
        return;
    beginResetModel();
    // The bytes themselves become the store when the log is empty (the load at
    // start-up), so the file's content is never held twice.
    const qint64 from = m_text.size();
    if (m_text.isEmpty())
        m_text = std::move(bytes);
    else
        m_text.append(bytes);
    const size_t lineEnds = size_t(std::count(m_text.cbegin() + from, m_text.cend(), '\n'));
    // Room for the lines of the coming sends, so that adding one line to a long
    // log does not have to move the whole list to a larger block.
    const size_t expected = m_entries.size() + lineEnds + 1;
    m_entries.reserve(expected + expected / 4 + 64);
    forEachLine(m_text, from, [&](qsizetype at, qsizetype length) { m_entries.push_back(entryFor(at, length)); });
    // One sort for all. The lines already in the list have their bytes before
    // the new ones, so they come first among equal lines, as they would had
    // each new line been inserted on its own.
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) { return less(a, b); });
    endResetModel();
}

bool readLogFile(const QString& path, QByteArray* bytes)
{
    // Only a regular file that can be read is read; one that cannot be read is
    // remembered, so the log is never saved over it.
    return readDataFile(path, bytes) == DataFileRead::Read;
}

bool SendLog::load(const QString& path)
{
    QByteArray bytes;
    const DataFileRead read = readDataFile(path, &bytes);
    if (read == DataFileRead::Missing)
        markFile(QByteArray());
    if (read != DataFileRead::Read)
        return false;
    markFile(bytes);
    addText(std::move(bytes));
    return true;
}

QByteArray SendLog::toFileContent() const
{
    qsizetype size = 0;
    for (const Entry& e : m_entries)
        size += e.length + 2;
    QByteArray out;
    out.reserve(size);
    for (const Entry& e : m_entries)
        out.append(m_text.constData() + e.at, e.length).append("\r\n", 2);
    return out;
}

bool SendLog::save(const QString& path, QString* error) const
{
    return writeFileAtomically(path, toFileContent(), error);
}

bool SendLog::saveShared(const QString& path, QString* error)
{
    const FileLock lock(logLockPath(path));
    QByteArray now;
    if (readDataFile(path, &now) == DataFileRead::Read &&
        (now.size() != m_fileSize || digestOf(now, now.size()) != m_fileDigest)) {
        if (now.size() > m_fileSize && digestOf(now, m_fileSize) == m_fileDigest) {
            qCInfo(lcFiles) << "taking in the lines appended to" << path << "by another program";
            // An appender ends a last line that had no line end; that end
            // belongs to the line already in the list, not to a new empty one.
            qsizetype from = m_fileSize;
            const auto lineEnd = [&](qsizetype at) { return now.at(at) == '\r' || now.at(at) == '\n'; };
            if (from > 0 && !lineEnd(from - 1))
                from += now.mid(from, 2) == "\r\n" ? 2 : lineEnd(from) ? 1 : 0;
            addText(now.mid(from));
        } else {
            qCWarning(lcFiles) << path << "was changed by another program other than by appending; it is replaced";
        }
    }
    const QByteArray content = toFileContent();
    if (!writeFileAtomically(path, content, error))
        return false;
    markFile(content);
    return true;
}

QString logLockPath(const QString& logPath)
{
    const qsizetype slash = logPath.lastIndexOf(QLatin1Char('/'));
    return logPath.left(slash + 1) + QLatin1Char('.') + logPath.mid(slash + 1) + QStringLiteral(".lock");
}

bool appendLogLines(const QString& path, const QStringList& lines, QString* error)
{
    const FileLock lock(logLockPath(path));
    QByteArray content;
    int code = 0;
    if (readDataFile(path, &content, &code) == DataFileRead::Failed) {
        qCWarning(lcFiles) << "the send log" << path << "cannot be read, so no line is added:" << fileErrorText(code);
        if (error)
            *error = fileErrorText(code);
        return false;
    }
    // A last line without its line end is ended first, so the new lines do not join it.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r'))
        content.append("\r\n", 2);
    content.append(encodedLines(lines));
    return writeFileAtomically(path, content, error);
}

SendLog& sendLog()
{
    static SendLog log;
    return log;
}

QString sendLogPath() { return appPaths().dataFolder + QStringLiteral("loki.txt"); }

void AppendLogLine(const QString& line) { sendLog().insertLine(line); }
