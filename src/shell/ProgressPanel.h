#pragma once
#include "send/SendPanel.h"

#include <QFrame>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The progress panel `pane` of the main window: a raised 3D panel that paints
// its own opaque background in the window colour, its border and its caption,
// so nothing of the window under it shows through. It holds the result list
// `List1`, the button `nappi` and the bar `status` with the label `sta`, and is
// the panel the send drives: over its own controls, the window's background
// panel, the heading it is placed against and the window it repaints.
class ProgressPanel : public QFrame, public SendPanel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    // `parent` holds the panel; `background` (the window's `paneeli`) is what
    // setBackgroundEnabled() disables; showPanel() places the panel 50 twips
    // above the top of `heading`; repaintNow() repaints `window`. All three
    // outlive the panel.
    ProgressPanel(QWidget* parent, QWidget& background, QWidget& heading, QWidget& window);
    ~ProgressPanel() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // Where the caption is drawn: the strip above the result list.
    QRect captionRect() const;

    QListWidget* List1() const { return m_List1; }
    QPushButton* nappi() const { return m_nappi; }
    // "Merkitse epäonnistuneet", next to `nappi`: the window enables it after a send.
    QPushButton* merkitse() const { return m_merkitse; }
    QProgressBar* status() const { return m_status; }
    QLabel* sta() const { return m_sta; }

    void showPanel() override;
    void hidePanel() override;
    void setBackgroundEnabled(bool enabled) override;
    void setStatusText(const QString& text) override;
    void setProgress(int percent) override;
    void clearResults() override;
    void addResult(const QString& line) override;
    void setButtonCaption(const QString& caption) override;
    void setButtonEnabled(bool enabled) override;
    void focusButton() override;
    void setBusyPointer(bool busy) override;
    void repaintNow() override;

signals:
    // The panel has moved into view (true) or gone (false).
    void shownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget& m_background;
    QWidget& m_heading;
    QWidget& m_window;
    QString m_title;
    QListWidget* m_List1;
    QPushButton* m_nappi;
    QPushButton* m_merkitse;
    QProgressBar* m_status;
    QLabel* m_sta;
    bool m_busy = false;
};
