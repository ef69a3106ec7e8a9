#pragma once
#include "ViewerTexts.h"

#include <QTextBrowser>

// The page area of the help viewer. Help files are read through the help
// file format (Windows-1252 or UTF-8, whatever the file name's ending), and a
// page that cannot be read is replaced by a page that says why, so a broken
// link or a missing file never leaves the window blank. Links to other
// places than files and the built-in guide (web pages, mail) go to the
// desktop's own programs.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(const ViewerTexts& texts, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    QString messagePage(const QString& title, const QString& text) const;
    const ViewerTexts& m_texts;
};
