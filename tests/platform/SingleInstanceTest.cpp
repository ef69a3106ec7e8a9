#include "platform/SingleInstance.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTest>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondCopyFindsTheFirstAndAsksForActivation()
    {
        TempDir d;
        const QString name = d.file("instance");
        LocalSingleInstance first(name);
        int activations = 0;
        first.setActivationHandler([&] { ++activations; });
        QVERIFY(!first.anotherInstanceRunning());
        // Asking again from the holder does not see itself as another copy.
        QVERIFY(!first.anotherInstanceRunning());

        LocalSingleInstance second(name);
        QVERIFY(second.anotherInstanceRunning());
        QTRY_COMPARE(activations, 1);
        LocalSingleInstance third(name);
        QVERIFY(third.anotherInstanceRunning());
        QTRY_COMPARE(activations, 2);
    }

    void instanceIsFreeAgainAfterTheHolderEnds()
    {
        TempDir d;
        const QString name = d.file("instance");
        {
            LocalSingleInstance first(name);
            QVERIFY(!first.anotherInstanceRunning());
        }
        LocalSingleInstance next(name);
        QVERIFY(!next.anotherInstanceRunning());
        LocalSingleInstance later(name);
        QVERIFY(later.anotherInstanceRunning());
    }

    void leftoverSocketFileIsTakenOver()
    {
        TempDir d;
        const QString name = d.file("instance");
        d.write("instance", "left behind by a crashed copy");
        LocalSingleInstance first(name);
        QVERIFY(!first.anotherInstanceRunning());
        LocalSingleInstance second(name);
        QVERIFY(second.anotherInstanceRunning());
    }

    void withoutAServiceNoOtherInstanceIsSeen()
    {
        setSingleInstance(nullptr);
        QVERIFY(!singleInstance().anotherInstanceRunning());
    }

    void defaultNameIsPrivateToTheUser()
    {
        const QString name = LocalSingleInstance::defaultName();
        QVERIFY(name.startsWith('/'));
        QVERIFY(name.contains("lumora"));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
