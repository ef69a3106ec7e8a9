/*
 * Builds a window laid out as the main window does: a background "paneeli" holding the
 * "Command3D5" heading, and beside it a hidden "pane" holding List1, nappi and a status bar with
 * its label sta. PaneSendPanel finds these widgets by name, and each of its calls is checked on
 * the widget it should reach: visibility and position, background enabling, status text, progress,
 * results, button and busy pointer.
 */
#include "send/PaneSendPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// The panel driven through widgets found by name, as the main window lays them out.
class PaneSendPanelTest : public QObject {
    Q_OBJECT
private slots:
    void drivesNamedWidgets()
    {
        QWidget window;
        window.resize(600, 400);
        auto* paneeli = new QWidget(&window);
        paneeli->setObjectName("paneeli");
        paneeli->setGeometry(-2, -2, 600, 400);
        auto* heading = new QPushButton("&Vastaanottaja", paneeli);
        heading->setObjectName("Command3D5");
        heading->setGeometry(21, 126, 223, 22);
        auto* pane = new QWidget(&window);
        pane->setObjectName("pane");
        pane->setGeometry(530, 28, 482, 267);
        pane->hide();
        auto* list = new QListWidget(pane);
        list->setObjectName("List1");
        auto* nappi = new QPushButton(pane);
        nappi->setObjectName("nappi");
        auto* status = new QProgressBar(pane);
        status->setObjectName("status");
        // The label is a child of the progress bar, not of the pane, and is still found by its
        // name.
        auto* sta = new QLabel(status);
        sta->setObjectName("sta");
        window.show();

        PaneSendPanel panel(&window);
        panel.showPanel();
        QVERIFY(pane->isVisible());
        // The heading sits at (19,124) in window coordinates, its (21,126) shifted by paneeli's
        // (-2,-2); the pane moves from (530,28) to two pixels left and three above that, (17,121).
        QCOMPARE(pane->pos(), QPoint(17, 124 - 3));
        panel.setBackgroundEnabled(false);
        QVERIFY(!paneeli->isEnabled());
        // The pane is a sibling of paneeli, not its child, so disabling the background leaves the
        // pane's button enabled.
        QVERIFY(nappi->isEnabled()); // the panel is not part of the background
        panel.setStatusText("Odota");
        QCOMPARE(sta->text(), QString("Odota"));
        panel.setProgress(42);
        QCOMPARE(status->value(), 42);
        panel.addResult("a");
        panel.addResult("b");
        QCOMPARE(list->count(), 2);
        panel.clearResults();
        QCOMPARE(list->count(), 0);
        panel.setButtonCaption("&OK");
        QCOMPARE(nappi->text(), QString("&OK"));
        panel.setButtonEnabled(false);
        QVERIFY(!nappi->isEnabled());
        panel.setBusyPointer(true);
        QVERIFY(QApplication::overrideCursor());
        // Two busy calls need only one release: the second true does not stack another override
        // cursor.
        panel.setBusyPointer(true);
        panel.setBusyPointer(false);
        QVERIFY(!QApplication::overrideCursor());
        panel.hidePanel();
        QVERIFY(!pane->isVisible());
    }
};

QTEST_MAIN(PaneSendPanelTest)
#include "PaneSendPanelTest.moc"
