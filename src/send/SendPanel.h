#pragma once
#include <QString>

// The progress panel `pane` of the main window as the send driver and the
// dial-up session drive it. The main window's ProgressPanel implements it;
// tests record the calls.
class SendPanel {
public:
    virtual ~SendPanel() = default;
    // Moves `pane` into view over the recipient grid and shows it / hides it.
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
    // Enables or disables the background panel `paneeli` (and with it Send).
    virtual void setBackgroundEnabled(bool enabled) = 0;
    // The label `sta`.
    virtual void setStatusText(const QString& text) = 0;
    // The fill percentage (0..100) of the panel `status` that holds `sta`.
    virtual void setProgress(int percent) = 0;
    // The result list `List1`.
    virtual void clearResults() = 0;
    virtual void addResult(const QString& line) = 0;
    // The button `nappi`.
    virtual void setButtonCaption(const QString& caption) = 0;
    virtual void setButtonEnabled(bool enabled) = 0;
    virtual void focusButton() = 0;
    // The hourglass pointer.
    virtual void setBusyPointer(bool busy) = 0;
    // Lets the window repaint now.
    virtual void repaintNow() = 0;
};
