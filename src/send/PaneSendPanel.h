#pragma once
#include "send/SendPanel.h"

#include <QPointer>

class QAbstractButton;
class QLabel;
class QListWidget;
class QWidget;

// The progress panel of the main window driven through its widgets, found by
// their names under the window: `pane` (the panel), `List1` (result list),
// `nappi` (its button), `sta` (status label), `status` (the bar holding `sta`:
// a QProgressBar, or any widget with an int property "value"), `paneeli` (the
// background panel) and `Command3D5` (the grid heading the panel is placed by).
class PaneSendPanel : public SendPanel {
public:
    explicit PaneSendPanel(QWidget* window);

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

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_pane;
    QPointer<QListWidget> m_list;
    QPointer<QAbstractButton> m_button;
    QPointer<QLabel> m_sta;
    QPointer<QWidget> m_status;
    QPointer<QWidget> m_paneeli;
    QPointer<QWidget> m_heading;
    bool m_busy = false;
};
