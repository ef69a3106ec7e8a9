#include "directory/RecipientDirectory.h"

#include "directory/DirectoryTexts.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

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

// The ordering of the sort list: case-insensitive text order, the space below
// digits and letters, equal keys kept in file order. å sorts before ä as in the
// Finnish and Swedish alphabets (plain code order would put it after).
QString collationKey(const QString& key)
{
    QString folded = key.toCaseFolded();
    for (QChar& c : folded) {
        if (c == QChar(0xE5))
            c = QChar(0xE4);
        else if (c == QChar(0xE4))
            c = QChar(0xE5);
    }
    return folded;
}

// The numeric value of the mark text at the end of a sort key (" 0", "-1", " 5").
qint16 markFromKey(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? qint16(qBound(-32768, v, 32767)) : qint16(0);
}

template <typename Record>
auto& fieldOfBox(Record& r, int column)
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
    showMessage(directoryTexts().writeFailed.arg(QDir::toNativeSeparators(filePath()), reason));
}

void RecipientDirectory::reportReadFailure(const QString& reason)
{
    showMessage(directoryTexts().readFailed.arg(QDir::toNativeSeparators(filePath()), reason));
}

bool RecipientDirectory::writePageBack()
{
    QFile f(filePath());
    if (!f.open(QIODevice::ReadWrite)) {
        reportWriteFailure(f.errorString());
        return false;
    }
    const qint64 pos = qint64(pageTop) * kSize;
    QByteArray bytes;
    // A page past the end of the file: fill the gap with NUL records (blank, so
    // the next rewrite drops them) rather than leave its content to the platform.
    if (f.size() < pos)
        bytes.fill('\0', pos - f.size());
    for (int n = 0; n < PageRows; ++n)
        pageBuffer[size_t(n)].appendTo(bytes);
    const qint64 start = std::min(pos, f.size());
    if (!f.seek(start) || f.write(bytes) != bytes.size() || !f.flush()) {
        reportWriteFailure(f.errorString());
        return false;
    }
    return true;
}

void RecipientDirectory::LoadPage(int scrollValue)
{
    scrollValue = qBound(0, scrollValue, MaxScrollValue);
    if (scrollValue != pageTop && pageTop >= 0)
        writePageBack();
    pageTop = qint16(scrollValue);

    int read = 0;
    QFile f(filePath());
    // Opening for reading and writing creates a missing file empty; a file that
    // may only be read is still shown.
    if (f.open(QIODevice::ReadWrite) || f.open(QIODevice::ReadOnly)) {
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
}

bool RecipientDirectory::replaceFileWithTemp(QFile& temp)
{
    QString reason;
    bool ok = temp.flush();
    if (ok && ::fsync(temp.handle()) != 0) {
        ok = false;
        reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok && reason.isEmpty())
        reason = temp.errorString();
    temp.close();
    if (ok && temp.error() != QFileDevice::NoError) {
        ok = false;
        reason = temp.errorString();
    }
    // The rename replaces the old file in one step, so there is never a moment
    // without a complete directory on disk.
    if (ok && !m_rename(tempPath(), filePath(), &reason))
        ok = false;
    if (!ok) {
        QFile::remove(tempPath());
        reportWriteFailure(reason);
        return false;
    }
    syncFolder(m_folder);
    return true;
}

int RecipientDirectory::RewriteDirectory(qint16 mode)
{
    m_failed = true;
    if (pageTop >= 0 && !writePageBack())
        return 0;

    QFile::remove(tempPath()); // a missing temporary file is the normal case
    QFile in(filePath());
    if (!in.open(QIODevice::ReadOnly) && in.exists()) {
        reportReadFailure(in.errorString());
        return 0;
    }
    QFile out(tempPath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportWriteFailure(out.errorString());
        return 0;
    }

    int count = 0;
    QByteArray pending;
    QByteArray written;
    RecipientRecord& scan = pageBuffer[ScanSlot];
    bool end = !in.isOpen();
    while (!end) {
        const QByteArray chunk = in.read(kChunkRecords * kSize);
        if (in.error() != QFileDevice::NoError) {
            reportReadFailure(in.errorString());
            out.close();
            QFile::remove(tempPath());
            return 0;
        }
        end = chunk.isEmpty();
        pending.append(chunk);
        // Whole records; at the end also a partial one, read as if padded with NULs.
        const qsizetype usable = end ? pending.size() : pending.size() / kSize * kSize;
        for (qsizetype at = 0; at < usable; at += kSize) {
            scan = RecipientRecord::fromBytes(pending.constData() + at, std::min<qsizetype>(kSize, usable - at));
            if (scan.isBlank())
                continue;
            bool deleted = false;
            if (mode == DeleteMarked && scan.isMarked()) {
                const DirectoryTexts& t = directoryTexts();
                deleted = showMessage(t.deleteQuestionStart + TrimTrailingSpaces(BlankNuls(scan.name)) +
                                          t.deleteQuestionEnd,
                                      MsgIcon::Exclamation, MsgButtons::YesNo) == MsgAnswer::Yes;
            } else if (mode == MarkGroup && scan.marked != groupMark) {
                for (const QString& g : scan.groups)
                    if (TrimTrailingSpaces(BlankNuls(g)).toUpper() == groupKey)
                        scan.marked = groupMark;
            } else if (mode == ClearMarks) {
                scan.marked = 0;
            }
            if (deleted)
                continue;
            scan.appendTo(written);
            if (scan.isMarked())
                ++count;
        }
        pending.remove(0, usable);
        if (written.size() >= kChunkRecords * kSize || end) {
            if (out.write(written) != written.size()) {
                const QString reason = out.errorString();
                out.close();
                QFile::remove(tempPath());
                reportWriteFailure(reason);
                return 0;
            }
            written.clear();
        }
    }
    in.close();
    if (!replaceFileWithTemp(out))
        return 0;
    pageTop = -1;
    m_failed = false;
    return count;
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

    RewriteDirectory(FlushAndCompact);
    if (m_failed)
        return false;
    m_failed = true;

    QFile in(filePath());
    if (!in.open(QIODevice::ReadOnly)) {
        if (!in.exists()) { // nothing to sort
            m_failed = false;
            return true;
        }
        reportReadFailure(in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        reportReadFailure(in.errorString());
        return false;
    }
    in.close();

    const int k = qBound(0, int(groupSortColumn), 2);
    const int o1 = k == 0 ? 1 : 0;
    const int o2 = k == 2 ? 1 : 2;

    struct Item {
        QString key;
        QString order;
    };
    std::vector<Item> items;
    items.reserve(size_t(bytes.size() / kSize + 1));
    RecipientRecord& scan = pageBuffer[ScanSlot];
    for (qsizetype at = 0; at < bytes.size(); at += kSize) {
        scan = RecipientRecord::fromBytes(bytes.constData() + at, std::min<qsizetype>(kSize, bytes.size() - at));
        QString key(100, QLatin1Char(' '));
        key.replace(blocks[0].start, blocks[0].width, BlankNuls(scan.name));
        key.replace(blocks[1].start, blocks[1].width, BlankNuls(scan.number));
        key.replace(blocks[2].start, blocks[2].width,
                    BlankNuls(scan.groups[size_t(k)] + scan.groups[size_t(o1)] + scan.groups[size_t(o2)]));
        key += (scan.marked >= 0 ? QStringLiteral(" ") : QString()) + QString::number(scan.marked);
        items.push_back({key, collationKey(key)});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });

    QByteArray out;
    out.reserve(bytes.size());
    for (const Item& item : items) {
        RecipientRecord r;
        r.name = item.key.mid(blocks[0].start, blocks[0].width);
        r.number = item.key.mid(blocks[1].start, blocks[1].width);
        const QString groups = item.key.mid(blocks[2].start, blocks[2].width);
        r.groups[size_t(k)] = groups.mid(0, RecipientRecord::GroupWidth);
        r.groups[size_t(o1)] = groups.mid(RecipientRecord::GroupWidth, RecipientRecord::GroupWidth);
        r.groups[size_t(o2)] = groups.mid(2 * RecipientRecord::GroupWidth, RecipientRecord::GroupWidth);
        r.marked = markFromKey(item.key.mid(100));
        r.appendTo(out);
    }

    // The sorted file goes through the temporary file too, so a failure part way
    // never leaves a half-sorted directory.
    QFile::remove(tempPath());
    QFile temp(tempPath());
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        reportWriteFailure(temp.errorString());
        return false;
    }
    if (temp.write(out) != out.size()) {
        const QString reason = temp.errorString();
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
