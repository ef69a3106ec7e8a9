#pragma once
#include <QAbstractListModel>
#include <QByteArray>
#include <QStringList>

#include <vector>

// The send log: every line kept in ascending, case-insensitive text order, the
// way a sorted Windows list box keeps its items. Because each line starts with
// its "dd.mm.yy hh:nn" stamp, lines come out ordered by day of the month first;
// lines of different months interleave. Nothing parses the lines: whatever the
// file holds is kept and sorted as text.
//
// The lines are held as they are written to the file, Windows-1252 bytes, one
// after another in one block, so a log of a million lines takes little more
// memory than its file. A line is decoded only when it is shown or asked for.
//
// The log is a list model so that the log window shows it directly and sees
// every line added by a send while it is open.
class SendLog : public QAbstractListModel {
    Q_OBJECT
public:
    // The list shows at most this many characters of a line, then "…": a line
    // of megabytes would otherwise stall the window each time it is drawn.
    // line() and the file always have the whole line.
    static constexpr int ShownLength = 1000;

    explicit SendLog(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QStringList lines() const;
    int count() const { return int(m_entries.size()); }
    QString line(int row) const;

    // Inserts one line at its sorted place (after any equal lines); returns its
    // row. The line is kept as the file will hold it: a character without a
    // Windows-1252 code becomes '?'.
    int insertLine(const QString& line);
    void removeLine(int row);
    void clear();

    // Adds every line of a Windows-1252 text file (CR LF, CR or LF line ends) to
    // the list. A missing or unreadable file adds nothing; returns false then.
    bool load(const QString& path);
    // Adds every line of the given Windows-1252 bytes, sorted once for all.
    // Lines already in the list come first among equal lines.
    void addText(QByteArray bytes);

    // The file content: every line in list order followed by CR LF.
    QByteArray toFileContent() const;
    // Replaces the file through a temporary file and an atomic rename; on failure
    // the old file stays whole and the reason goes into *error.
    bool save(const QString& path, QString* error = nullptr) const;

    // The save of the running program, shared with other writers of the file
    // (the command-line sender appends to it): under the log file's lock, lines
    // appended to the file since this log last loaded or saved it are taken into
    // the list first, then the file is replaced. Lines the user deleted stay
    // deleted; a file changed in another way is replaced as save() would.
    bool saveShared(const QString& path, QString* error = nullptr);

private:
    // One line: where its bytes are in m_text, and the first eight bytes of its
    // sort key packed into a number, which decides most comparisons at once.
    struct Entry {
        quint64 head;
        qint64 at;
        qint64 length;
    };
    Entry entryFor(qint64 at, qint64 length) const;
    bool less(const Entry& a, const Entry& b) const;

    // The bytes of the lines; a line's bytes stay where they are until the log
    // is cleared. Lines added by sends are appended, each followed by CR LF.
    QByteArray m_text;
    // The file as this log last read or wrote it: its size and digest, so that
    // a later save recognises what others appended to it.
    qint64 m_fileSize = 0;
    QByteArray m_fileDigest;
    void markFile(const QByteArray& content);

    // The lines in list order. Equal lines keep the order they came in, which
    // is also the order of their bytes in m_text.
    std::vector<Entry> m_entries;
};

// Reads the whole of a file into *bytes. Returns false when it cannot be
// opened or read to the end.
bool readLogFile(const QString& path, QByteArray* bytes);

// The one log of the running program.
SendLog& sendLog();

// "loki.txt" in the data folder.
QString sendLogPath();

// Adds a composed log line to the program's log at its sorted place.
void AppendLogLine(const QString& line);

// The lock file beside a log file: every writer of the log takes it around its
// read and replace of the file.
QString logLockPath(const QString& logPath);

// Adds lines at the end of the log file under its lock, each followed by CR LF,
// keeping every line already there (the file is replaced atomically). A file
// that exists but cannot be read is left alone: false, with the reason in *error.
bool appendLogLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// Splits Windows-1252 text into lines. CR LF, a lone CR and a lone LF each end a
// line; the last line needs no line end; an empty text has no lines.
QStringList splitTextLines(const QByteArray& bytes);
