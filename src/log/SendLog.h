#pragma once
#include <QAbstractListModel>
#include <QStringList>

// The send log: every line kept in ascending, case-insensitive text order, the
// way a sorted Windows list box keeps its items. Because each line starts with
// its "dd.mm.yy hh:nn" stamp, lines come out ordered by day of the month first;
// lines of different months interleave. Nothing parses the lines: whatever the
// file holds is kept and sorted as text.
//
// The log is a list model so that the log window shows it directly and sees
// every line added by a send while it is open.
class SendLog : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SendLog(QObject* parent = nullptr);

    // The order of the list: the whole lines compared case-insensitively, that
    // is by their keys, each character case-folded.
    static bool lessThan(const QString& a, const QString& b);
    static QString sortKey(const QString& line);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    const QString& line(int row) const { return m_lines.at(row); }

    // Inserts one line at its sorted place (after any equal lines); returns its row.
    int insertLine(const QString& line);
    void removeLine(int row);
    void clear();

    // Adds every line of a Windows-1252 text file (CR LF, CR or LF line ends) to
    // the list. A missing or unreadable file adds nothing; returns false then.
    bool load(const QString& path);
    // Adds every line of the given bytes (one sort for all, not one per line).
    void addText(const QByteArray& bytes);

    // The file content: every line in list order followed by CR LF.
    QByteArray toFileContent() const;
    // Replaces the file through a temporary file and an atomic rename; on failure
    // the old file stays whole and the reason goes into *error.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QStringList m_lines;
    // The sort key of each line, in the same order: folding each line once
    // keeps loading and inserting fast on logs of a hundred thousand lines.
    QStringList m_keys;
};

// The one log of the running program.
SendLog& sendLog();

// "loki.txt" in the data folder.
QString sendLogPath();

// Adds a composed log line to the program's log at its sorted place.
void AppendLogLine(const QString& line);

// Splits Windows-1252 text into lines. CR LF, a lone CR and a lone LF each end a
// line; the last line needs no line end; an empty text has no lines.
QStringList splitTextLines(const QByteArray& bytes);
