/*
 * Builds the help viewer's main window around a HelpBrowser and routes toolbar actions, find and
 * zoom shortcuts and page changes to it. The constructor wires everything once. showFile or
 * showGuide then sets the first page, which the browser's home() returns to. Each sourceChanged
 * signal recomputes the window title, and the find field searches the current page forward, going
 * round once.
 */
#include "HelpWindow.h"

#include "HelpBrowser.h"
#include "platform/AppIcon.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

// m_texts binds to one of the file-scope text sets that viewerTexts returns, so the reference
// stays valid for the window's whole life.
HelpWindow::HelpWindow(const QString& language, QWidget* parent) : QMainWindow(parent), m_texts(viewerTexts(language))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowIcon(lumoraIcon());
    m_browser = new HelpBrowser(m_texts, this);
    setCentralWidget(m_browser);

    auto* bar = addToolBar(m_texts.title);
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addAction = [&](const QString& name, const QString& text, const QKeySequence& key) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        a->setShortcut(key);
        return a;
    };
    m_back = addAction(QStringLiteral("back"), m_texts.back, QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward = addAction(QStringLiteral("forward"), m_texts.forward, QKeySequence(Qt::ALT | Qt::Key_Right));
    m_home = addAction(QStringLiteral("home"), m_texts.contents, QKeySequence(Qt::ALT | Qt::Key_Home));
    // Both start disabled and from then on follow the browser's backwardAvailable and
    // forwardAvailable signals.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);

    bar->addSeparator();
    auto* label = new QLabel(m_texts.find, bar);
    m_find = new QLineEdit(bar);
    m_find->setObjectName(QStringLiteral("find"));
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(220);
    label->setBuddy(m_find);
    bar->addWidget(label);
    bar->addWidget(m_find);
    connect(m_find, &QLineEdit::returnPressed, this, &HelpWindow::findNext);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        m_find->setFocus();
        m_find->selectAll();
    });
    // A widget shortcut fires only while the find field has focus, so Esc here hands focus back to
    // the page without taking the key from other widgets.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), m_find, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, m_browser, qOverload<>(&QWidget::setFocus));

    connect(new QShortcut(QKeySequence::ZoomIn, this), &QShortcut::activated, this, [this] { m_browser->zoomIn(); });
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this, [this] { m_browser->zoomOut(); });

    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);
    resize(720, 560);
    setWindowTitle(m_texts.title);
}

void HelpWindow::showFile(const QString& path, const QString& topic)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!topic.isEmpty())
        url.setFragment(topic);
    m_browser->setSource(url, QTextDocument::HtmlResource);
    m_browser->setFocus();
}

void HelpWindow::showGuide()
{
    m_browser->setSource(QUrl(m_texts.guideResource), QTextDocument::HtmlResource);
    m_browser->setFocus();
}

void HelpWindow::findNext()
{
    const QString text = m_find->text();
    if (text.isEmpty())
        return;
    // A previous not-found note is cleared before searching, so a later hit leaves no stale
    // message; empty text has already returned without touching it.
    statusBar()->clearMessage();
    if (m_browser->find(text))
        return;
    // Go round from the top once before giving up.
    QTextCursor cursor = m_browser->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(cursor);
    if (!m_browser->find(text))
        statusBar()->showMessage(m_texts.notFound);
}

void HelpWindow::updateTitle()
{
    // A page's own title goes before the viewer's, unless it already says it
    // (the help file's front page is titled "Lumora – ohje" itself).
    const QString page = m_browser->documentTitle().trimmed();
    // An empty page title gives the viewer title alone. A page title containing the viewer title,
    // in any case, is used as it is. A page titled "Printing" gives "Printing – " followed by the
    // viewer title.
    const bool saysIt = page.isEmpty() || page.contains(m_texts.title, Qt::CaseInsensitive);
    setWindowTitle(saysIt ? (page.isEmpty() ? m_texts.title : page) : page + QStringLiteral(" – ") + m_texts.title);
}
