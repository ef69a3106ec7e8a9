#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/DataFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Line {
    QByteArray raw;    // the bytes of the line as stored, without its line end
    QByteArray ending; // "\r\n", "\n" or "" for a last line without one
};

// A line ends at CR LF, LF or CR alone.
std::vector<Line> splitLines(const QByteArray& data)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        const qsizetype end = i;
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        lines.push_back({data.mid(start, end - start), data.mid(end, i + 1 - end)});
        start = i + 1;
    }
    if (start < data.size())
        lines.push_back({data.mid(start), {}});
    return lines;
}

// A file as lines, after a UTF-8 byte order mark that is kept as it was.
struct Document {
    QByteArray head;
    std::vector<Line> lines;
};

Document parse(const QByteArray& data)
{
    // A view of a literal: nothing to destroy, so it is still there when the
    // closing sequence runs from an exit handler.
    constexpr QByteArrayView bom("\xEF\xBB\xBF");
    const qsizetype skip = data.startsWith(bom) ? bom.size() : 0;
    return {data.left(skip), splitLines(data.mid(skip))};
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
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
    const qsizetype close = t.lastIndexOf(']');
    if (close < 0)
        return std::nullopt; // "[name" without its "]" is an ordinary line
    return trimBlanks(t.mid(1, close - 1));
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
    qsizetype sectionLine = -1; // index of the section's header line
    qsizetype keyLine = -1;     // index of the key's line within the file
    qsizetype lastLine = -1;    // last non-blank line of the section
};

Location locate(const std::vector<Line>& lines, const QByteArray& section, const QByteArray& key)
{
    Location loc;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const QByteArray& raw = lines[i].raw;
        if (auto name = sectionName(raw)) {
            if (inSection)
                break; // the first matching section ends here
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

bool readFile(const QString& file, QByteArray* data) { return readDataFile(file, data) == DataFileRead::Read; }

// A name given by the caller matches without the blanks around it.
QByteArray callerName(const QString& name) { return trimBlanks(cp1252::encode(name)); }

bool lockExclusive(int fd)
{
    int r;
    do
        r = ::flock(fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// An exclusive advisory lock for one read-modify-replace of a settings file, so
// that two processes writing the same file one key each never undo each other's
// write. It locks the file itself; while the file does not exist, its folder.
// Every writer replaces the file by a rename, so after waiting for the lock the
// locked file may no longer be the one at the path: then it starts again.
class UpdateLock {
public:
    UpdateLock() = default;
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    ~UpdateLock() { release(); }

    // Takes the lock and reads the file. Returns false when the file exists but
    // cannot be read, which must then not be overwritten. A lock that the file
    // system does not offer is done without.
    bool acquire(const QString& file, QByteArray* data, bool* existed)
    {
        const QByteArray path = QFile::encodeName(file);
        for (;;) {
            release();
            // Non-blocking only so that a pipe at the path cannot hang the open.
            m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (m_fd < 0) {
                if (errno != ENOENT)
                    return false;
                *existed = false;
                data->clear();
                if (!lockFolder(file))
                    return true;
                struct stat st {};
                if (::stat(path.constData(), &st) != 0)
                    return true; // still missing while the folder is ours
                continue;        // another writer made it meanwhile
            }
            const bool locked = lockExclusive(m_fd);
            struct stat held {
            }, atPath{};
            if (::fstat(m_fd, &held) != 0)
                return false;
            if (locked) {
                // The file may have been replaced or removed while we waited.
                if (::stat(path.constData(), &atPath) != 0
                        ? errno == ENOENT
                        : atPath.st_dev != held.st_dev || atPath.st_ino != held.st_ino)
                    continue;
            }
            *existed = true;
            return S_ISREG(held.st_mode) && readOpenFile(data);
        }
    }

private:
    bool lockFolder(const QString& file)
    {
        m_fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0 && lockExclusive(m_fd))
            return true;
        release();
        return false;
    }

    bool readOpenFile(QByteArray* data) const
    {
        data->clear();
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n == 0)
                return true;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data->append(buf, n);
        }
    }

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing the last descriptor drops the lock
        m_fd = -1;
    }

    int m_fd = -1;
};

} // namespace

namespace inifile {

int getPrivateProfileString(const QString& section, const QString& key, QString* out, int capacity, const QString& file)
{
    out->clear();
    QByteArray data;
    if (capacity <= 1 || !readFile(file, &data))
        return 0;
    const Document doc = parse(data);
    const Location loc = locate(doc.lines, callerName(section), callerName(key));
    if (loc.keyLine < 0)
        return 0;
    QByteArray k, v;
    splitKey(doc.lines[loc.keyLine].raw, &k, &v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    if (v.size() > capacity - 1)
        v.truncate(capacity - 1);
    *out = cp1252::decode(v);
    return int(v.size());
}

bool writePrivateProfileString(const QString& section, const QString& key, const std::optional<QString>& value,
                               const QString& file)
{
    UpdateLock lock;
    QByteArray data;
    bool existed = false;
    if (!lock.acquire(file, &data, &existed))
        return false; // present but unreadable: never overwrite what we cannot read
    Document doc = parse(data);
    auto& lines = doc.lines;
    const QByteArray sec = callerName(section);
    const QByteArray k = callerName(key);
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
            return true; // nothing to delete; leave the file untouched
        // Only the first line of the key goes, as on Windows: a duplicate
        // further down is what the key reads afterwards.
        lines.erase(lines.begin() + loc.keyLine);
    } else if (loc.keyLine >= 0) {
        QByteArray fileKey, oldValue;
        splitKey(lines[loc.keyLine].raw, &fileKey, &oldValue);
        lines[loc.keyLine].raw = fileKey + '=' + v;
        if (lines[loc.keyLine].ending.isEmpty())
            lines[loc.keyLine].ending = "\r\n";
    } else if (loc.sectionLine >= 0) {
        Line& after = lines[loc.lastLine];
        if (after.ending.isEmpty())
            after.ending = "\r\n";
        lines.insert(lines.begin() + loc.lastLine + 1, Line{k + '=' + v, "\r\n"});
    } else {
        if (!lines.empty() && lines.back().ending.isEmpty())
            lines.back().ending = "\r\n";
        lines.push_back(Line{'[' + sec + ']', "\r\n"});
        lines.push_back(Line{k + '=' + v, "\r\n"});
    }

    QByteArray outData = doc.head;
    outData.reserve(data.size() + v.size() + k.size() + sec.size() + 8);
    for (const Line& l : lines)
        outData += l.raw + l.ending;
    // Writing back what the file already holds changes nothing, and must not
    // fail only because the file cannot be written.
    if (existed && outData == data)
        return true;
    return writeFileAtomically(file, outData);
}

} // namespace inifile
