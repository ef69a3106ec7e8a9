/*
 * Checks that the main window's settings and TCP/IP dialogs follow the chosen profile. A temporary
 * folder serves as both the index-file folder and the data folder, holding asetus.ini (the stored
 * profile), dms.ini and tcp.ini. The test loads the window, switches to the Dms profile and then
 * to Tcp, and finally closes the window. Along the way it checks the serial port values read from
 * each file, the help file the dialog asks for, and that the TCP password box is emptied. Closing
 * must destroy both dialogs and the password prompt. The global hooks are set before the window is
 * built and reset at the end.
 */
#include "platform/Comm1.h"
#include "platform/HelpViewer.h"
#include "platform/WindowsDirectory.h"
#include "settings/PasswordPrompt.h"
#include "settings/TCPIP.h"
#include "settings/asetukset.h"
#include "shell/gsm.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Stands in for the help viewer. It records each requested path so the test can see which file the
// settings dialog's help button asks for.
class RecordingHelpViewer : public HelpViewer {
public:
    bool showHelpFile(const QString& path) override
    {
        files << path;
        return true;
    }
    bool showHelpGuide() override { return true; }
    QStringList files;
};

} // namespace

// The main window loads the settings dialogs at start-up, rebuilds or shows them
// on a profile change, and unloads them when it closes.
class SettingsWiringTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsFollowTheProfile()
    {
        TempDir d;
        // polku points the data folder at the temporary folder itself, so profile files and
        // lumora.hlp resolve there, and asetus.ini is the profile in use at start-up.
        d.write("lumora.ini", "[Lumora]\r\npolku=" + d.path().toLocal8Bit() + "\r\nAsetustiedosto=asetus.ini\r\n");
        d.write("asetus.ini", "[Asetukset]\r\nportti=COM3\r\nnopeus=2400\r\npariteetti=0\r\ndata=8\r\nstop=1\r\n"
                              "[Modeemin ohjaus]\r\nalustus=ATZ\r\n");
        d.write("dms.ini", "[Asetukset]\r\nportti=COM2\r\nnopeus=9600\r\npariteetti=0\r\ndata=8\r\nstop=2\r\n"
                           "[Modeemin ohjaus]\r\nalustus=AT&F\r\n");
        d.write("tcp.ini", "[Asetukset]\r\npalvelin=127.0.0.1:2775\r\n");
        // The window reads lumora.ini from this folder, so it must be set before gsm is
        // constructed.
        setWindowsDirectory(d.path());
        TestClock clock;
        ScriptedMessageBoxes boxes;
        RecordingHelpViewer help;
        setHelpViewer(&help);

        gsm w;
        // From asetus.ini, portti=COM3 gives port 3, and nopeus 2400, pariteetti 0, data 8, stop 1
        // give the settings string "2400,N,8,1".
        QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
        QVERIFY(w.settingsDialog());
        QVERIFY(w.settingsDialog()->isHidden());
        QVERIFY(w.tcpipDialog()->isHidden());
        QVERIFY(passwordPrompt());
        QCOMPARE(w.comm1().CommPort(), short(3));
        QCOMPARE(w.comm1().Settings(), QString("2400,N,8,1"));
        QCOMPARE(w.settingsControlTexts().alustus, QString("ATZ"));
        QCOMPARE(w.tcpipControlTexts().palvelin, QString("127.0.0.1:2775"));

        // Another serial profile: the dialog is unloaded, loaded from the new
        // file and shown; the port follows.
        QPointer<asetukset> before = w.settingsDialog();
        w.SelectProfile(Profile::Dms);
        // A null QPointer proves that the old dialog object was deleted rather than refilled in
        // place.
        QVERIFY(!before);
        QVERIFY(w.settingsDialog()->isVisible());
        QCOMPARE(w.settingsDialog()->settingsPath(), d.file("dms.ini"));
        QCOMPARE(w.comm1().CommPort(), short(2));
        QCOMPARE(w.comm1().Settings(), QString("9600,N,8,2"));
        QCOMPARE(w.settingsControlTexts().alustus, QString("AT&F"));
        // One click must make exactly one help request: lumora.hlp in the data folder.
        QTest::mouseClick(w.settingsDialog()->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QCOMPARE(help.files, QStringList{d.file("lumora.hlp")});

        // TCP/IP: its dialog is shown with an empty password box; the serial
        // side keeps what it holds.
        w.tcpipDialog()->findChild<QLineEdit*>("salasana")->setText("vanha");
        // Kept so the test can show that choosing TCP leaves the serial dialog object and the port
        // from dms.ini untouched.
        QPointer<asetukset> serial = w.settingsDialog();
        w.SelectProfile(Profile::Tcp);
        QVERIFY(w.tcpipDialog()->isVisible());
        QCOMPARE(w.tcpipDialog()->findChild<QLineEdit*>("salasana")->text(), QString());
        QCOMPARE(w.settingsDialog(), serial.data());
        QCOMPARE(w.comm1().CommPort(), short(2));

        // Closing unloads every dialog, and the global password prompt goes with them.
        w.close();
        QVERIFY(!w.settingsDialog());
        QVERIFY(!w.tcpipDialog());
        QVERIFY(!passwordPrompt());
        // Reset so that later tests do not reach this test's stack objects through the global
        // hooks.
        setHelpViewer(nullptr);
        setWindowsDirectory(QString());
    }
};

QTEST_MAIN(SettingsWiringTest)
#include "SettingsWiringTest.moc"
