/*
 * Tests the profile helpers: which Profile a stored settings-file name selects, where
 * locateAppPaths finds the data folder and the index file, and how the serial-port map installed
 * with setAppPaths reaches every Comm1 built afterwards.
 */
#include "settings/Profiles.h"

#include "platform/Comm1.h"
#include "support/TempDir.h"

#include <QTest>

class ProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void storedNameSelectsProfile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("profile");
        QTest::newRow("dms") << "dms.ini" << int(Profile::Dms);
        // Names are matched without regard to case.
        QTest::newRow("mixed case") << "Dms.INI" << int(Profile::Dms);
        QTest::newRow("gsm") << "gsm.ini" << int(Profile::Gsm);
        QTest::newRow("dtp") << "DTP2.ini" << int(Profile::Dtp);
        QTest::newRow("dtp lower") << "dtp2.ini" << int(Profile::Dtp);
        QTest::newRow("tcp") << "tcp.ini" << int(Profile::Tcp);
        QTest::newRow("own") << "asetus.ini" << int(Profile::Own);
        QTest::newRow("at") << "at.ini" << int(Profile::At);
        QTest::newRow("at upper case") << "AT.INI" << int(Profile::At);
        // The whole name must match, so a suffix makes the name fall back to Own, as do the short
        // and empty names below.
        QTest::newRow("at-like name") << "at.ini.bak" << int(Profile::Own);
        QTest::newRow("too short") << "tc" << int(Profile::Own);
        QTest::newRow("missing") << "" << int(Profile::Own);
    }
    void storedNameSelectsProfile()
    {
        QFETCH(QString, stored);
        QFETCH(int, profile);
        // Both sides are cast to int so the column holds a plain number.
        QCOMPARE(int(profileForStoredName(stored)), profile);
    }

    void dataFolderFromIndexFile()
    {
        TempDir d;
        // With no index file, the data folder is "/" and indexFile still names lumora.ini inside
        // the given folder.
        QCOMPARE(locateAppPaths(d.path()).dataFolder, QString("/"));
        QCOMPARE(locateAppPaths(d.path()).indexFile, d.file("lumora.ini"));
        d.write("lumora.ini", "[Lumora]\r\npolku=/home/u/data\r\n");
        // A trailing "/" is added to polku when it lacks one.
        QCOMPARE(locateAppPaths(d.path()).dataFolder, QString("/home/u/data/"));
        // The section name's case, spaces around '=' and around the value, and an existing
        // trailing slash are all handled alike.
        d.write("lumora.ini", "[lumora]\npolku = /home/u/data/ \n");
        QCOMPARE(locateAppPaths(d.path()).dataFolder, QString("/home/u/data/"));
    }

    void serialPortsFollowTheIndexFile()
    {
        TempDir d;
        d.write("lumora.ini", "[Sarjaportit]\r\nCOM1=/dev/ttyUSB3\r\n");
        // setAppPaths is program-wide, so every Comm1 constructed afterwards takes COM1 from the
        // [Sarjaportit] section.
        setAppPaths(locateAppPaths(d.path()));
        QCOMPARE(Comm1().devicePath(), QString("/dev/ttyUSB3"));
        // Resetting to empty paths restores the fallback /dev/ttyS0 and keeps later tests off this
        // temp folder.
        setAppPaths(AppPaths{});
        QCOMPARE(Comm1().devicePath(), QString("/dev/ttyS0"));
    }
};

QTEST_APPLESS_MAIN(ProfilesTest)
#include "ProfilesTest.moc"
