#include "directory/RecipientDirectory.h"

#include "directory/DirectoryTexts.h"
#include "platform/DataFile.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kSize = RecipientRecord::Size;
// Records copied per read or write while rewriting.
constexpr qsizetype kChunkRecords = 512;

bool posixRename(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = fileErrorText(errno);
    return false;
}

// The reason for a failed read or write of `f`: the system's error, in the
// edition's words, taken right after the failing call.
QString reasonOf(const QFile& f, int code) { return code != 0 ? fileErrorText(code) : f.errorString(); }

// Makes the rename itself durable: without this a crash right after it could
// bring back the old directory entry.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                          O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The ordering of the sort list: case-insensitive text order on the file's
// Windows-1252 characters, the space below digits and letters, equal keys kept in
// file order. Upper-case letters rank as their lower-case forms, a NUL as a
// space; å ranks before ä, as in the Finnish and Swedish alphabets (their codes
// are the other way round).
struct CollationTable {
    uchar weight[256];
    CollationTable()
    {
        for (int b = 0; b < 256; ++b)
            weight[b] = uchar(b);
        for (int b = 'A'; b <= 'Z'; ++b)
            weight[b] = uchar(b + 32);
        for (int b = 0xC0; b <= 0xDE; ++b)
            if (b != 0xD7)
                weight[b] = uchar(b + 32);
        weight[0x8A] = 0x9A; // Š
        weight[0x8C] = 0x9C; // Œ
        weight[0x8E] = 0x9E; // Ž
        weight[0x9F] = 0xFF; // Ÿ
        weight[0] = ' ';
        weight[0xC5] = weight[0xE5] = 0xE4; // Å å
        weight[0xC4] = weight[0xE4] = 0xE5; // Ä ä
    }
};

const uchar* collationWeights()
{
    static const CollationTable table;
    return table.weight;
}

template <typename Record> auto& fieldOfBox(Record& r, int column)
{
    switch (column) {
    case 0: return r.name;
    case 1: return r.number;
    default: return r.groups[size_t(column - 2)];
    }
}
} // namespace

RecipientDirectory::RecipientDirectory(const QString& dataFolder) : m_folder(dataFolder), m_rename(posixRename) {}

void RecipientDirectory::reportWriteFailure(const QString& reason)
{
    const DirectoryTexts& t = directoryTexts();
    const QString* text = &t.writeFailed;
    switch (m_writeStage) {
    case WriteStage::Nothing: break;
    case WriteStage::Page: text = &t.pageWriteFailed; break;
    case WriteStage::PageWritten: text = &t.writeFailedAfterPage; break;
    }
    showMessage(text->arg(QDir::toNativeSeparators(filePath()), reason));
}

void RecipientDirectory::reportReadFailure(const QString& reason)
{
    showMessage(directoryTexts().readFailed.arg(QDir::toNativeSeparators(filePath()), reason));
}

QString RecipientDirectory::tempPath() const
{
    const QString target = resolvedFilePath(filePath());
    if (target == filePath())
        return m_folder + QStringLiteral("vastaan.$$$");
    return QFileInfo(target).dir().filePath(QStringLiteral("vastaan.$$$"));
}

// A file that is not a regular file (a FIFO would block) or that could not be
// read is never written: says why and returns true.
bool RecipientDirectory::refuseWrite()
{
    const int refusal = dataFileRefusal(filePath());
    if (refusal == 0)
        return false;
    reportWriteFailure(fileErrorText(refusal));
    return true;
}

// A new temporary file, never one found at its name (nor through a link
// there), made for the owner only and then given the directory file's mode.
bool RecipientDirectory::openTemp(QFile& temp)
{
    const QByteArray native = QFile::encodeName(tempPath());
    ::unlink(native.constData()); // a missing temporary file is the normal case
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reportWriteFailure(fileErrorText(errno));
        return false;
    }
    struct stat st {};
    if (::stat(QFile::encodeName(filePath()).constData(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(native.constData());
        reportWriteFailure(fileErrorText(code));
        return false;
    }
    if (!temp.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(native.constData());
        reportWriteFailure(temp.errorString());
        return false;
    }
    return true;
}

QByteArray RecipientDirectory::pageBytes() const
{
    QByteArray bytes;
    bytes.reserve(PageRows * kSize);
    for (int n = 0; n < PageRows; ++n)
        pageBuffer[size_t(n)].appendTo(bytes);
    return bytes;
}

bool RecipientDirectory::writePageBack(QFile& f)
{
    // A page whose bytes are those it was read with is on file already (rows
    // past the end read as NUL records, which are blank either way), so
    // scrolling through the directory only writes pages that were edited.
    const QByteArray page = pageBytes();
    if (page == m_pageOnFile)
        return true;
    const qint64 pos = qint64(pageTop) * kSize;
    QByteArray bytes;
    // A page past the end of the file: fill the gap with NUL records (blank, so
    // the next rewrite drops them) rather than leave its content to the platform.
    if (f.size() < pos)
        bytes.fill('\0', pos - f.size());
    bytes += page;
    const qint64 start = std::min(pos, f.size());
    errno = 0;
    if (!f.seek(start) || f.write(bytes) != bytes.size() || !f.flush()) {
        const QString reason = reasonOf(f, errno);
        // The page is written in place: part of it may be on file.
        const WriteStage stage = m_writeStage;
        m_writeStage = WriteStage::Page;
        reportWriteFailure(reason);
        m_writeStage = stage;
        return false;
    }
    m_pageOnFile = page;
    return true;
}

bool RecipientDirectory::writePageBack()
{
    if (pageBytes() == m_pageOnFile)
        return true;
    if (refuseWrite())
        return false;
    QFile f(filePath());
    errno = 0;
    if (!f.open(QIODevice::ReadWrite)) {
        reportWriteFailure(reasonOf(f, errno));
        return false;
    }
    return writePageBack(f);
}

void RecipientDirectory::LoadPage(int scrollValue)
{
    scrollValue = qBound(0, scrollValue, MaxScrollValue);
    const int refusal = dataFileRefusal(filePath());
    QFile f(filePath());
    if (refusal == 0) {
        // A missing file is made empty, for the owner only.
        const int fd = ::open(QFile::encodeName(filePath()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    // A file that may only be read is still shown; one that must not be
    // written (see refuseWrite) is read, when it is a regular file, but never
    // opened for writing; anything else is not opened at all.
    const bool writable = refusal == 0 && f.open(QIODevice::ReadWrite);
    if (scrollValue != pageTop && pageTop >= 0) {
        if (writable)
            writePageBack(f);
        else
            writePageBack(); // reports why the page cannot be written
    }
    pageTop = qint16(scrollValue);

    int read = 0;
    if (writable || (refusal != NotRegularFileError && f.open(QIODevice::ReadOnly))) {
        const qint64 pos = qint64(pageTop) * kSize;
        if (f.size() > pos && f.seek(pos)) {
            const QByteArray bytes = f.read(PageRows * kSize);
            for (qsizetype at = 0; at < bytes.size() && read < PageRows; at += kSize)
                pageBuffer[size_t(read++)] = RecipientRecord::fromBytes(bytes.constData() + at,
                                                                        std::min<qsizetype>(kSize, bytes.size() - at));
        }
    }
    for (int n = read; n < PageRows; ++n)
        pageBuffer[size_t(n)] = pageBuffer[BlankSlot];
    m_pageOnFile = pageBytes();
}

bool RecipientDirectory::replaceFileWithTemp(QFile& temp)
{
    QString reason;
    errno = 0;
    bool ok = temp.flush();
    if (!ok)
        reason = reasonOf(temp, errno);
    if (ok && ::fsync(temp.handle()) != 0) {
        ok = false;
        reason = fileErrorText(errno);
    }
    temp.close();
    if (ok && temp.error() != QFileDevice::NoError) {
        ok = false;
        reason = temp.errorString();
    }
    // The rename replaces the old file in one step, so there is never a moment
    // without a complete directory on disk.
    if (ok && !m_rename(tempPath(), resolvedFilePath(filePath()), &reason))
        ok = false;
    if (!ok) {
        QFile::remove(tempPath());
        reportWriteFailure(reason);
        return false;
    }
    syncFolder(QFileInfo(tempPath()).absolutePath());
    return true;
}

int RecipientDirectory::RewriteDirectory(qint16 mode)
{
    m_failed = true;
    const bool pageChanged = pageTop >= 0 && pageBytes() != m_pageOnFile;
    if (pageTop >= 0 && !writePageBack())
        return 0;
    // From here on a failure leaves the old file, with the shown page's edits
    // in it when there were any.
    m_writeStage = pageChanged ? WriteStage::PageWritten : WriteStage::Nothing;
    const int count = rewriteWholeFile(mode);
    m_writeStage = WriteStage::Nothing;
    return count;
}

int RecipientDirectory::rewriteWholeFile(qint16 mode)
{
    if (refuseWrite())
        return 0;

    QFile in(filePath());
    errno = 0;
    if (!in.open(QIODevice::ReadOnly) && in.exists()) {
        reportReadFailure(reasonOf(in, errno));
        return 0;
    }
    QFile out;
    if (!openTemp(out))
        return 0;
    // Writes to the temporary file; a failed write removes it and is reported,
    // and the directory file stays as it was.
    const auto writeOut = [&](const QByteArray& bytes) {
        errno = 0;
        if (out.write(bytes) == bytes.size())
            return true;
        const QString reason = reasonOf(out, errno);
        out.close();
        QFile::remove(tempPath());
        reportWriteFailure(reason);
        return false;
    };

    int count = 0;
    QByteArray pending;
    QByteArray written;
    RecipientRecord& scan = pageBuffer[ScanSlot];
    char rec[kSize];
    bool end = !in.isOpen();
    while (!end) {
        errno = 0;
        const QByteArray chunk = in.read(kChunkRecords * kSize);
        if (in.error() != QFileDevice::NoError) {
            reportReadFailure(reasonOf(in, errno));
            out.close();
            QFile::remove(tempPath());
            return 0;
        }
        end = chunk.isEmpty();
        pending.append(chunk);
        // Whole records; at the end also a partial one, read as if padded with NULs.
        const qsizetype usable = end ? pending.size() : pending.size() / kSize * kSize;
        for (qsizetype at = 0; at < usable; at += kSize) {
            const qsizetype n = std::min<qsizetype>(kSize, usable - at);
            std::memset(rec, 0, kSize);
            std::memcpy(rec, pending.constData() + at, size_t(n));
            if (RecipientRecord::bytesBlank(rec))
                continue;
            qint16 mark = RecipientRecord::markOfBytes(rec);
            bool deleted = false;
            if (mode == DeleteMarked && mark != 0) {
                scan = RecipientRecord::fromBytes(rec, kSize);
                const DirectoryTexts& t = directoryTexts();
                deleted =
                    showMessage(t.deleteQuestionStart + TrimTrailingSpaces(BlankNuls(scan.name)) + t.deleteQuestionEnd,
                                MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
            } else if (mode == MarkGroup && mark != groupMark) {
                scan = RecipientRecord::fromBytes(rec, kSize);
                for (const QString& g : scan.groups)
                    if (TrimTrailingSpaces(BlankNuls(g)).toUpper() == groupKey)
                        mark = groupMark;
            } else if (mode == ClearMarks) {
                mark = 0;
            } else if (mode == FlushAndCompact && m_chosen) {
                scan = RecipientRecord::fromBytes(rec, kSize);
                mark = m_chosen(scan) ? qint16(-1) : qint16(0);
            }
            if (deleted)
                continue;
            RecipientRecord::setMarkOfBytes(rec, mark);
            written.append(rec, kSize);
            if (mark != 0)
                ++count;
        }
        pending.remove(0, usable);
        if (written.size() >= kChunkRecords * kSize || end) {
            if (!writeOut(written))
                return 0;
            written.clear();
        }
    }
    in.close();
    if (mode == FlushAndCompact && !m_append.isEmpty()) {
        for (qsizetype at = 0; at + kSize <= m_append.size(); at += kSize)
            if (RecipientRecord::markOfBytes(m_append.constData() + at) != 0)
                ++count;
        if (!writeOut(m_append))
            return 0;
    }
    if (!replaceFileWithTemp(out))
        return 0;
    pageTop = -1;
    m_failed = false;
    return count;
}

int RecipientDirectory::appendEntries(const QList<RecipientRecord>& records)
{
    m_append.clear();
    for (const RecipientRecord& r : records)
        if (!r.isBlank())
            r.appendTo(m_append);
    const auto reset = qScopeGuard([this] { m_append.clear(); });
    return RewriteDirectory(FlushAndCompact);
}

int RecipientDirectory::markOnly(const std::function<bool(const RecipientRecord&)>& chosen)
{
    m_chosen = chosen ? chosen : [](const RecipientRecord&) { return false; };
    const auto reset = qScopeGuard([this] { m_chosen = nullptr; });
    return RewriteDirectory(FlushAndCompact);
}

QList<RecipientRecord> RecipientDirectory::fileRecords() const
{
    QList<RecipientRecord> out;
    QFile f(filePath());
    if (!f.exists())
        return out;
    if (dataFileRefusal(filePath()) == NotRegularFileError || !f.open(QIODevice::ReadOnly)) {
        qCWarning(lcFiles) << "the directory" << filePath() << "could not be read:" << f.errorString();
        return out;
    }
    const QByteArray bytes = f.readAll();
    for (qsizetype at = 0; at < bytes.size(); at += kSize) {
        const RecipientRecord r = RecipientRecord::fromBytes(bytes.constData() + at,
                                                             std::min<qsizetype>(kSize, bytes.size() - at));
        if (!r.isBlank())
            out << r;
    }
    return out;
}

bool RecipientDirectory::SortDirectory(qint16 nameStart, qint16 numberStart, qint16 groupStart)
{
    struct Block {
        int start, width;
    };
    const Block blocks[3] = {{nameStart - 1, RecipientRecord::NameWidth},
                             {numberStart - 1, RecipientRecord::NumberWidth},
                             {groupStart - 1, 3 * RecipientRecord::GroupWidth}};
    // The three blocks must tile the first 100 key characters exactly.
    int covered = 0;
    for (const Block& b : blocks) {
        if (b.start < 0 || b.start + b.width > 100)
            return false;
        for (const Block& o : blocks)
            if (&o != &b && b.start < o.start + o.width && o.start < b.start + b.width)
                return false;
        covered += b.width;
    }
    Q_ASSERT(covered == 100);

    // Flushing, compacting and sorting are one pass through the temporary file:
    // the file is read once, written once and synced once, and a failure at any
    // step leaves it as it was (with the shown page written back).
    m_failed = true;
    const bool pageChanged = pageTop >= 0 && pageBytes() != m_pageOnFile;
    if (pageTop >= 0 && !writePageBack())
        return false;
    const auto stage = qScopeGuard([this] { m_writeStage = WriteStage::Nothing; });
    m_writeStage = pageChanged ? WriteStage::PageWritten : WriteStage::Nothing;
    if (refuseWrite())
        return false;
    QFile::remove(tempPath()); // a missing temporary file is the normal case
    QByteArray bytes;
    {
        QFile in(filePath());
        if (in.open(QIODevice::ReadOnly)) {
            bytes = in.readAll();
            if (in.error() != QFileDevice::NoError) {
                reportReadFailure(in.errorString());
                return false;
            }
        } else if (in.exists()) {
            reportReadFailure(in.errorString());
            return false;
        }
    }
    // A partial record at the end reads as if padded with NULs, as in a rewrite.
    if (bytes.size() % kSize != 0)
        bytes.append(kSize - bytes.size() % kSize, '\0');

    const int k = qBound(0, int(groupSortColumn), 2);
    const int o1 = k == 0 ? 1 : 0;
    const int o2 = k == 2 ? 1 : 2;
    // Where each of the 100 key characters comes from in the record: the blocks
    // in layout order, the group block as group k, o1, o2.
    int source[100];
    for (int i = 0; i < RecipientRecord::NameWidth; ++i)
        source[blocks[0].start + i] = 20 + i;
    for (int i = 0; i < RecipientRecord::NumberWidth; ++i)
        source[blocks[1].start + i] = i;
    const int groupColumns[3] = {k, o1, o2};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < RecipientRecord::GroupWidth; ++i)
            source[blocks[2].start + g * RecipientRecord::GroupWidth + i] = 70 + groupColumns[g] * 10 + i;

    // Each record's key is made once, into one block of fixed-width keys: the
    // collation weights of the 100 characters, then the mark as signed decimal
    // text (" 0", "-1", " 5"), padded with NULs. No weight or mark character
    // is NUL, so comparing the fixed-width keys byte by byte gives the order of
    // the texts, in which a shorter mark text ranks before a longer one that
    // begins the same. Blank records are dropped here.
    constexpr int kKeyWidth = 100 + 6; // "-32768" is the longest mark
    const qsizetype total = bytes.size() / kSize;
    const uchar* weight = collationWeights();
    std::vector<uchar> keys;
    keys.reserve(size_t(total) * kKeyWidth);
    std::vector<qsizetype> offsets;
    offsets.reserve(size_t(total));
    for (qsizetype at = 0; at < bytes.size(); at += kSize) {
        const char* rec = bytes.constData() + at;
        if (RecipientRecord::bytesBlank(rec))
            continue;
        const auto* u = reinterpret_cast<const uchar*>(rec);
        const size_t base = keys.size();
        keys.resize(base + kKeyWidth, 0);
        uchar* key = keys.data() + base;
        for (int i = 0; i < 100; ++i)
            key[i] = weight[u[source[i]]];
        const qint16 mark = RecipientRecord::markOfBytes(rec);
        char text[8];
        const int length = std::snprintf(text, sizeof text, "%s%d", mark >= 0 ? " " : "", int(mark));
        std::memcpy(key + 100, text, size_t(length));
        offsets.push_back(at);
    }
    // The sort moves small items: the first 16 key bytes as two numbers, which
    // decide most comparisons without touching the key block, and the record's
    // number in the block. Equal keys keep file order.
    struct Item {
        quint64 head[2];
        quint32 index;
    };
    std::vector<Item> order(offsets.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const uchar* key = keys.data() + i * kKeyWidth;
        for (int h = 0; h < 2; ++h) {
            quint64 v = 0;
            for (int b = 0; b < 8; ++b)
                v = v << 8 | key[h * 8 + b];
            order[i].head[h] = v;
        }
        order[i].index = quint32(i);
    }
    const uchar* keyBlock = keys.data();
    std::sort(order.begin(), order.end(), [keyBlock](const Item& a, const Item& b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        const int c = std::memcmp(keyBlock + size_t(a.index) * kKeyWidth + 16,
                                  keyBlock + size_t(b.index) * kKeyWidth + 16, kKeyWidth - 16);
        return c < 0 || (c == 0 && a.index < b.index);
    });

    // Every field goes back to its own place; NUL padding becomes spaces, as for
    // any field that has been through the sort key.
    QByteArray out(qsizetype(order.size()) * kSize, Qt::Uninitialized);
    char* to = out.data();
    for (const Item& item : order) {
        std::memcpy(to, bytes.constData() + offsets[item.index], size_t(kSize));
        for (int c = 0; c < 100; ++c)
            if (to[c] == '\0')
                to[c] = ' ';
        to += kSize;
    }

    // The sorted file goes through the temporary file too, so a failure part way
    // never leaves a half-sorted directory.
    QFile temp;
    if (!openTemp(temp))
        return false;
    errno = 0;
    if (temp.write(out) != out.size()) {
        const QString reason = reasonOf(temp, errno);
        temp.close();
        QFile::remove(tempPath());
        reportWriteFailure(reason);
        return false;
    }
    if (!replaceFileWithTemp(temp))
        return false;
    pageTop = -1;
    m_failed = false;
    return true;
}

bool RecipientDirectory::sortByGroup()
{
    const bool ok = sortBy(ByGroup);
    groupSortColumn = qint16((groupSortColumn + 1) % 3);
    return ok;
}

bool RecipientDirectory::markGroupFromBox(int index, const QString& text)
{
    if (index < 20 || !isBoxIndex(index))
        return false;
    groupKey = TrimTrailingSpaces(text.toUpper());
    if (groupKey.isEmpty())
        return false;
    groupMark = pageBuffer[size_t(index % 10)].marked;
    RewriteDirectory(MarkGroup);
    return true;
}

int RecipientDirectory::maxLengthOfBox(int index)
{
    switch (index / 10) {
    case 0: return RecipientRecord::NameWidth;
    case 1: return RecipientRecord::NumberWidth;
    default: return RecipientRecord::GroupWidth;
    }
}

QString RecipientDirectory::boxText(int index) const
{
    if (!isBoxIndex(index))
        return QString();
    const QString& field = fieldOfBox(pageBuffer[size_t(index % 10)], index / 10);
    // A text box ends its text at the first NUL, so a NUL-padded field shows its
    // characters before the padding and a field of NULs shows empty.
    const qsizetype nul = field.indexOf(QChar(0));
    return TrimTrailingSpaces(nul < 0 ? field : field.left(nul));
}

void RecipientDirectory::storeBoxText(int index, const QString& text)
{
    if (!isBoxIndex(index))
        return;
    QString& field = fieldOfBox(pageBuffer[size_t(index % 10)], index / 10);
    field = RecipientRecord::padded(text, maxLengthOfBox(index));
}

bool RecipientDirectory::toggleRowMark(int row)
{
    if (row < 0 || row >= PageRows)
        return false;
    RecipientRecord& r = pageBuffer[size_t(row)];
    if (r.isMarked())
        r.marked = 0;
    else if (numberReadsNonZero(r.number))
        r.marked = -1;
    else
        return false;
    return true;
}

bool RecipientDirectory::growsScrollRange(int index, int scrollValue, int scrollMaximum) const
{
    return index == PageRows - 1 && scrollValue == scrollMaximum && scrollMaximum < MaxScrollValue &&
           !TrimTrailingSpaces(BlankNuls(pageBuffer[PageRows - 1].name)).isEmpty();
}

int RecipientDirectory::scrollMaximumForSize(qint64 bytes)
{
    // Division then rounding half to even, the way the 16-bit conversion rounds
    // (969 bytes, 9.5 - 8 = 1.5, gives 2; 867 bytes, 0.5, gives 0).
    const double exact = double(bytes) / kSize - PageRows;
    const double rounded = std::nearbyint(exact);
    return int(qBound(0.0, rounded, double(MaxScrollValue)));
}

int RecipientDirectory::initialScrollMaximum() const
{
    const QFileInfo info(filePath());
    return info.exists() ? scrollMaximumForSize(info.size()) : 0;
}
