/*
 * Builds the log window over the SendLog model, with a list, a delete button and a close button
 * labelled from logTexts(). The delete handler walks the selected rows from top to bottom and asks
 * about each one. Because the send log can change during each question, it tracks the asked line
 * through a persistent index. The file helpers delegate loading and shared saving to SendLog, and
 * only a failed save is shown to the user.
 */
#include "log/Loki.h"

#include "log/LogTexts.h"
#include "log/SendLog.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>

Loki::Loki(SendLog& log, QWidget* parent) : QWidget(parent, Qt::Window), m_log(log)
{
    setObjectName(QStringLiteral("Loki"));
    setFixedSize(520, 330);

    m_lista = new QListView(this);
    m_lista->setObjectName(QStringLiteral("lista"));
    m_lista->setGeometry(8, 8, 504, 270);
    // The list views the model directly, so rows that SendLog inserts or removes appear here
    // through its model signals.
    m_lista->setModel(&m_log);
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform rows keep a list of a hundred thousand lines quick to show.
    m_lista->setUniformItemSizes(true);

    m_poista = new QPushButton(this);
    m_poista->setObjectName(QStringLiteral("Command3D1"));
    m_poista->setGeometry(8, 288, 100, 32);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setGeometry(412, 288, 100, 32);

    const LogTexts& t = logTexts();
    setWindowTitle(t.caption);
    m_poista->setText(t.deleteButton);
    m_ok->setText(t.closeButton);

    connect(m_poista, &QPushButton::clicked, this, &Loki::Command3D1_Click);
    connect(m_ok, &QPushButton::clicked, this, &Loki::OK_Click);
    connect(m_lista, &QListView::doubleClicked, this, &Loki::lista_DblClick);
}

void Loki::Command3D1_Click()
{
    QItemSelectionModel* selection = m_lista->selectionModel();
    int row = 0;
    // The count is read again on every pass, because removals shrink the list and a running send
    // can grow it.
    while (row < m_log.count()) {
        if (!selection->isRowSelected(row, QModelIndex())) {
            ++row;
            continue;
        }
        const QString line = m_log.line(row);
        // A send running while the question is open adds lines at their sorted
        // places, which may be above this one: the line is followed by its index.
        const QPersistentModelIndex asked(m_log.index(row));
        const bool remove = showMessage(logTexts().deleteQuestion.arg(line), MsgIcon::Question, MsgButtons::YesNo) ==
                            MsgAnswer::Yes;
        // The row is not advanced here, so the loop looks again at the same row index.
        if (!asked.isValid()) {
            qCWarning(lcFiles) << "a log line asked about for deleting was gone before the answer";
            continue;
        }
        // The answered line may have moved while the question was open; its current row is taken
        // from the persistent index.
        row = asked.row();
        if (remove)
            m_log.removeLine(row); // the next line moves into this row and is looked at next
        else
            ++row;
    }
}

void Loki::lista_DblClick()
{
    const QModelIndex current = m_lista->currentIndex();
    if (!current.isValid())
        return;
    // The list may shorten long lines, but line() returns the whole text.
    showMessage(m_log.line(current.row()), MsgIcon::Exclamation, MsgButtons::Ok);
}

void Loki::OK_Click() { hide(); }

void loadSendLogFile(SendLog& log, const QString& path) { log.load(path); }

bool saveSendLogFile(SendLog& log, const QString& path)
{
    QString error;
    if (log.saveShared(path, &error))
        return true;
    // The message is given the path and the reason; the file keeps its earlier content.
    showMessage(logTexts().saveFailed.arg(path, error), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
}
