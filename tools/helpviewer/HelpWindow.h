#pragma once
#include "ViewerTexts.h"

#include <QMainWindow>

class HelpBrowser;
class QAction;
class QLineEdit;

// The help viewer's window: a page area with Back, Forward and Contents (the
// first page shown) and a find field. Keys: Alt+Left, Alt+Right, Alt+Home,
// Ctrl+F; Esc in the find field returns to the page.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& language, QWidget* parent = nullptr);
    // Shows a help file, at the anchor named topic when one is given, or a
    // page explaining why it cannot be shown.
    void showFile(const QString& path, const QString& topic = QString());
    // Shows the built-in guide to using help.
    void showGuide();
    HelpBrowser* browser() const { return m_browser; }

private:
    void findNext();
    void updateTitle();

    const ViewerTexts& m_texts;
    HelpBrowser* m_browser = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_home = nullptr;
    QLineEdit* m_find = nullptr;
};
