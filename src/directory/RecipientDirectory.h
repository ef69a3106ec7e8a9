#pragma once
#include "directory/RecipientRecord.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

// Slots 0-7 are the eight grid rows, slot 8 the scan slot file scans read into,
// slot 9 the blank template (all text NUL, mark 0), never written.
using PageBuffer = std::array<RecipientRecord, 10>;

// The recipient directory file "vastaan.dat" in the data folder and the page of
// it that the grid shows. There is no in-memory copy of the whole directory: the
// grid edits the eight records of the page buffer, which go back to their places
// in the file whenever the page moves or a whole-file operation starts.
//
// Nothing here touches a widget. The grid hands in its scroll value and the text
// of a changed box, and reads back the text and mark of every row to show; tests
// drive the same calls with plain data.
class RecipientDirectory {
public:
    static constexpr int PageRows = 8;
    static constexpr int ScanSlot = 8;
    static constexpr int BlankSlot = 9;
    // The grid's scroll value is a signed 16-bit record index, so records past
    // 32767 + 7 can never be shown; the scroll range stops there.
    static constexpr int MaxScrollValue = 32767;

    enum Mode : qint16 { FlushAndCompact = 0, DeleteMarked = 1, MarkGroup = 2, ClearMarks = 3 };

    // Sort layouts: 1-based positions of the name, number and group block in the sort key.
    struct SortLayout {
        qint16 nameStart, numberStart, groupStart;
    };
    static constexpr SortLayout ByName{1, 51, 71};
    static constexpr SortLayout ByNumber{21, 1, 71};
    static constexpr SortLayout ByGroup{31, 81, 1};

    explicit RecipientDirectory(const QString& dataFolder = QString());

    // The folder ends in "/"; the files are folder + "vastaan.dat" and + "vastaan.$$$".
    // When "vastaan.dat" is a symbolic link, the file it leads to is the one
    // rewritten, through "vastaan.$$$" in that file's folder: the link stays.
    void setDataFolder(const QString& folder) { m_folder = folder; }
    QString dataFolder() const { return m_folder; }
    QString filePath() const { return m_folder + QStringLiteral("vastaan.dat"); }
    QString tempPath() const;

    // The program's named state, shared with the grid.
    PageBuffer pageBuffer;      // see PageBuffer
    qint16 pageTop = -1;        // record shown in row 0; -1: no page loaded, nothing to write back
    QString groupKey;           // group marking: the group name, upper-cased and trimmed
    qint16 groupMark = 0;       // group marking: the mark its members get
    qint16 groupSortColumn = 0; // the group field (0-2) the next group sort sorts by

    // Writes the shown page back to its place (when one is loaded and the page
    // moves) and reads the eight records from scrollValue on; rows at or past the
    // end of the file get the blank template. Creates a missing file empty.
    void LoadPage(int scrollValue);

    // Writes the shown page back (when one is loaded: blank slots never loaded
    // must not land on records 0-7), then copies the file record by record
    // through "vastaan.$$$", dropping blank records, and renames the copy over the
    // file in one step (the copy is on disk before the rename; the old file is
    // never deleted first):
    //   0 flush and compact; 1 delete marked entries, asking about each in file
    //   order; 2 give the members of groupKey the mark groupMark; 3 clear every mark.
    // Returns the number of marked entries in the new file (an int: all 32,775
    // reachable entries may be marked). Afterwards pageTop is -1: the records
    // have moved under the page, which must be loaded again before it is
    // edited, or its edits would go to the wrong records. A window with a grid
    // calls RecipientGrid::RewriteDirectory, which does that.
    // When anything fails the failure is shown in a message box, the old file
    // stays as it was (with the page written back), pageTop stays, failed() is
    // true and the result is 0.
    int RewriteDirectory(qint16 mode);

    // Writes the shown page back, then replaces the file with its non-blank
    // records reordered by the key layout (nameStart, numberStart, groupStart);
    // group sorts use groupSortColumn. Marks are kept. Afterwards pageTop is -1.
    // Returns false on failure (reported; the file stays as it was, with the
    // page written back, and pageTop stays).
    bool SortDirectory(qint16 nameStart, qint16 numberStart, qint16 groupStart);
    bool sortBy(SortLayout layout) { return SortDirectory(layout.nameStart, layout.numberStart, layout.groupStart); }
    // Sorts by group groupSortColumn, then moves on to the next group column (0, 1, 2, 0, ...).
    bool sortByGroup();

    // Group marking from group box `index` (20-47) holding `text`: groupKey from
    // the text (nothing happens when it is blank), groupMark from the row's mark,
    // then a mode-2 rewrite. Returns whether the rewrite ran.
    bool markGroupFromBox(int index, const QString& text);

    // Adds `records` (blank ones left out) after the last entry in the same
    // rewrite that flushes and compacts the file: all of them or, when the
    // rewrite fails, none. Returns the marked count, as RewriteDirectory does.
    int appendEntries(const QList<RecipientRecord>& records);
    // Marks (-1) exactly the entries for which `chosen` holds and unmarks every
    // other one, in one rewrite. Returns the marked count.
    int markOnly(const std::function<bool(const RecipientRecord&)>& chosen);
    // The non-blank records of the file, in file order (none when it is missing
    // or cannot be read; the reason is logged). Reads the file as it is: flush
    // the page first.
    QList<RecipientRecord> fileRecords() const;

    bool failed() const { return m_failed; }

    // --- The grid's view of the page. Box index = column * 10 + row; columns:
    // 0 name, 1 number, 2-4 groups 1-3; rows 0-7.
    static bool isBoxIndex(int index) { return index >= 0 && index < 48 && index % 10 < PageRows; }
    static int maxLengthOfBox(int index);
    // What box `index` shows: its field up to the first NUL, trailing spaces removed.
    QString boxText(int index) const;
    // A box's text went into its field, padded with spaces to the width.
    void storeBoxText(int index, const QString& text);
    bool rowMarked(int row) const { return pageBuffer[size_t(row)].isMarked(); }
    // A click on a row: a marked row is unmarked; an unmarked one is marked when
    // its number reads as non-zero. Returns whether the mark changed.
    bool toggleRowMark(int row);
    // After box `index` changed: whether the scroll range grows by one so that one
    // empty row is reachable below a name typed into row 7 at the last position.
    bool growsScrollRange(int index, int scrollValue, int scrollMaximum) const;

    // The scroll maximum at start-up for a file of `bytes` bytes: bytes / 102 - 8
    // rounded half to even, at least 0, at most MaxScrollValue.
    static int scrollMaximumForSize(qint64 bytes);
    // The same for the current file; a missing file gives 0.
    int initialScrollMaximum() const;

    // Replaces the rename step (tests simulate a rename that fails).
    using RenameFunction = std::function<bool(const QString& from, const QString& to, QString* error)>;
    void setRenameFunction(RenameFunction f) { m_rename = std::move(f); }

private:
    QByteArray pageBytes() const;
    bool writePageBack();
    bool writePageBack(class QFile& file);
    int rewriteWholeFile(qint16 mode);
    bool refuseWrite();
    bool openTemp(class QFile& temp);
    bool replaceFileWithTemp(class QFile& temp);
    void reportWriteFailure(const QString& reason);
    void reportReadFailure(const QString& reason);

    // How far a whole-file operation had changed the file when a write failed,
    // so the message says what is on file: nothing yet, part of the page shown
    // (written in place), or the whole page shown (written in place first).
    enum class WriteStage { Nothing, Page, PageWritten };

    QString m_folder;
    bool m_failed = false;
    WriteStage m_writeStage = WriteStage::Nothing;
    QByteArray m_pageOnFile; // slots 0-7 as last read from or written to the file
    RenameFunction m_rename;
    QByteArray m_append;                                  // appendEntries: records added at the end
    std::function<bool(const RecipientRecord&)> m_chosen; // markOnly: who keeps a mark
};
