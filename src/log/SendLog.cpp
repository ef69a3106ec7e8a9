#include "log/SendLog.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "settings/Profiles.h"

#include <QFile>

#include <algorithm>

SendLog::SendLog(QObject* parent) : QAbstractListModel(parent) {}

bool SendLog::lessThan(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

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
    const auto it = std::upper_bound(m_lines.cbegin(), m_lines.cend(), line, &SendLog::lessThan);
    const int row = int(it - m_lines.cbegin());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.insert(row, line);
    endInsertRows();
    return row;
}

void SendLog::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

void SendLog::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

QStringList splitTextLines(const QByteArray& bytes)
{
    QStringList lines;
    const QString text = cp1252::decode(bytes);
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void SendLog::addText(const QByteArray& bytes)
{
    QStringList added = splitTextLines(bytes);
    if (added.isEmpty())
        return;
    beginResetModel();
    // Lines already in the list come first among equals, as they would had each
    // new line been inserted on its own.
    m_lines.append(added);
    std::stable_sort(m_lines.begin(), m_lines.end(), &SendLog::lessThan);
    endResetModel();
}

bool SendLog::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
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
