#include "shell/ProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// The progress panel as the send drives it, over its own controls and the
// background panel and heading a window hands it.
class ProgressPanelTest : public QObject {
    Q_OBJECT
private slots:
    void drivesItsControlsAndTheBackground()
    {
        QWidget window;
        window.resize(600, 400);
        auto* paneeli = new QWidget(&window);
        paneeli->setGeometry(-2, -2, 600, 400);
        auto* heading = new QPushButton("&Vastaanottaja", paneeli);
        heading->setGeometry(21, 126, 223, 22);
        auto* pane = new ProgressPanel(&window, *paneeli, *heading, window);
        pane->setGeometry(530, 28, 482, 267);
        pane->hide();
        window.show();
        SendPanel& panel = *pane;

        panel.showPanel();
        QVERIFY(pane->isVisible());
        // 265 twips from the left (17.7 pixels, to the nearest pixel as every
        // control), 50 twips (3 pixels) above the heading's top at 124.
        QCOMPARE(pane->pos(), QPoint(18, 124 - 3));
        panel.setBackgroundEnabled(false);
        QVERIFY(!paneeli->isEnabled());
        QVERIFY(pane->nappi()->isEnabled()); // the panel is not part of the background
        panel.setStatusText("Odota");
        QCOMPARE(pane->sta()->text(), QString("Odota"));
        panel.setProgress(42);
        QCOMPARE(pane->status()->value(), 42);
        panel.addResult("a");
        panel.addResult("b");
        QCOMPARE(pane->List1()->count(), 2);
        panel.clearResults();
        QCOMPARE(pane->List1()->count(), 0);
        panel.setButtonCaption("&OK");
        QCOMPARE(pane->nappi()->text(), QString("&OK"));
        panel.setButtonEnabled(false);
        QVERIFY(!pane->nappi()->isEnabled());
        panel.setBusyPointer(true);
        QVERIFY(QApplication::overrideCursor());
        panel.setBusyPointer(true);
        panel.setBusyPointer(false);
        QVERIFY(!QApplication::overrideCursor());
        panel.hidePanel();
        QVERIFY(!pane->isVisible());
        panel.setBackgroundEnabled(true);
        QVERIFY(paneeli->isEnabled());
    }

    // A window closed while a send shows the hourglass does not leave it behind.
    void busyPointerEndsWithThePanel()
    {
        QWidget window;
        QWidget background(&window);
        QWidget heading(&background);
        auto* pane = new ProgressPanel(&window, background, heading, window);
        static_cast<SendPanel*>(pane)->setBusyPointer(true);
        QVERIFY(QApplication::overrideCursor());
        delete pane;
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(ProgressPanelTest)
#include "ProgressPanelTest.moc"
