#include "HelpBrowser.h"

#include "HelpFormat.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

HelpBrowser::HelpBrowser(const ViewerTexts& texts, QWidget* parent) : QTextBrowser(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("browser"));
    setOpenExternalLinks(true);
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // A help page may point at a file of another kind beside it (a device's
    // manual as PDF, a picture): that goes to the desktop's program for it,
    // and the page stays. A missing file is explained like a missing page.
    static const QStringList pageSuffixes{QStringLiteral("hlp"), QStringLiteral("htm"), QStringLiteral("html"),
                                          QString()};
    if (name.isLocalFile() && !pageSuffixes.contains(QFileInfo(name.toLocalFile()).suffix().toLower()) &&
        QFileInfo(name.toLocalFile()).isFile()) {
        QDesktopServices::openUrl(name);
        return;
    }
    // Help files end in ".hlp", which the browser would not take for HTML.
    if (type == QTextDocument::UnknownResource)
        type = QTextDocument::HtmlResource;
    QTextBrowser::doSetSource(name, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::HtmlResource || !name.isLocalFile())
        return QTextBrowser::loadResource(type, name);
    const QString path = name.toLocalFile();
    QFile file(path);
    if (!QFileInfo::exists(path))
        return messagePage(m_texts.missingTitle, m_texts.missingText.arg(path.toHtmlEscaped()));
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        const QString reason = QFileInfo(path).isDir() ? QStringLiteral("is a folder") : file.errorString();
        return messagePage(m_texts.unreadableTitle,
                           m_texts.unreadableText.arg(path.toHtmlEscaped(), reason.toHtmlEscaped()));
    }
    return helpformat::decode(file.readAll());
}

QString HelpBrowser::messagePage(const QString& title, const QString& text) const
{
    return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p><p>%3</p></body></html>")
        .arg(title.toHtmlEscaped(), text, m_texts.whereHelpLives.toHtmlEscaped());
}
