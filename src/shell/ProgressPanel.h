#pragma once
#include <QFrame>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The progress panel `pane` of the main window: a raised 3D panel that paints
// its own opaque background in the window colour, its border and its caption,
// so nothing of the window under it shows through. It holds the result list
// `List1`, the button `nappi` and the bar `status` with the label `sta`.
class ProgressPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    explicit ProgressPanel(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // Where the caption is drawn: the strip above the result list.
    QRect captionRect() const;

    QListWidget* List1() const { return m_List1; }
    QPushButton* nappi() const { return m_nappi; }
    QProgressBar* status() const { return m_status; }
    QLabel* sta() const { return m_sta; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QListWidget* m_List1;
    QPushButton* m_nappi;
    QProgressBar* m_status;
    QLabel* m_sta;
};
