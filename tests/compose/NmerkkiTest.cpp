/*
 * Drives the nickname dialog as a user would, through its widgets found by object name: the box
 * and the OK and Peruuta buttons. Each test builds the dialog on an ini path in a temporary
 * directory. runWith then shows it modally through run and queues the user's actions inside that
 * modal loop. The checks cover the texts shown, the message run hands back, the bytes left in the
 * ini file and the message box raised when storing fails. Widgets need an application object,
 * hence QTEST_MAIN.
 */
#include "compose/nmerkki.h"

#include "support/Edition.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
using edition::pick;
// These are the expected texts in this build's language, as edition::pick chooses between the
// Finnish and the Swedish form.
const QString kCaption = pick("Nimimerkki", "Signatur");
const QString kCancel = pick("&Peruuta", "&Avbryt");
// The %1 is filled with the ini file's path.
const QString kNotSaved = pick("Asetuksia ei voitu tallentaa tiedostoon %1; tiedosto on ennallaan.",
                               "Inställningarna kunde inte sparas i filen %1; filen är oförändrad.");

QLineEdit* box(nmerkki& d) { return d.findChild<QLineEdit*>("nimimerkki"); }
QPushButton* button(nmerkki& d, const char* name) { return d.findChild<QPushButton*>(name); }

// Shows the dialog modally for `message`, lets `user` act on it, and returns
// what the dialog hands back. A dialog left open is closed after a while so a
// failing test cannot hang.
QString runWith(nmerkki& d, const QString& message, const std::function<void()>& user)
{
    // The zero delay holds the user's actions until run has entered its modal loop. The 5-second
    // timer rejects the dialog if those actions left it open.
    QTimer::singleShot(0, &d, user);
    QTimer::singleShot(5000, &d, [&d] { d.done(QDialog::Rejected); });
    return d.run(message);
}

void typeNickname(nmerkki& d, const QString& text)
{
    // The box keeps what was typed on an earlier showing, so it is emptied before the new text
    // goes in.
    box(d)->selectAll();
    box(d)->del();
    QTest::keyClicks(box(d), text);
}
} // namespace

class NmerkkiTest : public QObject {
    Q_OBJECT
private slots:
    void captionsAndControls()
    {
        TempDir d;
        nmerkki dialog(d.file("lumora.ini"));
        QCOMPARE(dialog.windowTitle(), kCaption);
        QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(), kCaption);
        QCOMPARE(button(dialog, "Peruuta")->text(), kCancel);
        QCOMPARE(button(dialog, "OK")->text(), QString("&OK"));
        // 159 places plus the slash fill a 160-character message.
        QCOMPARE(box(dialog)->maxLength(), 159);
    }

    void startUpPutsNicknameInFront_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("message");
        // startMessage on an empty message puts the stored nickname and a slash in front. An empty
        // value, a missing key or a missing file each give an empty message.
        QTest::newRow("stored") << QByteArray("[Lumora]\r\nNimimerkki=Kalle\r\n") << "Kalle/";
        QTest::newRow("windows-1252") << QByteArray("[Lumora]\r\nNimimerkki=J\xf6ns\r\n") << QString::fromUtf8("Jöns/");
        QTest::newRow("empty value") << QByteArray("[Lumora]\r\nNimimerkki=\r\n") << "";
        QTest::newRow("no key") << QByteArray("[Lumora]\r\npolku=/x\r\n") << "";
        QTest::newRow("no file") << QByteArray() << "";
    }
    void startUpPutsNicknameInFront()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, message);
        TempDir d;
        if (!ini.isEmpty())
            d.write("lumora.ini", ini);
        nmerkki dialog(d.file("lumora.ini"));
        QCOMPARE(dialog.startMessage(QString()), message);
    }

    void okStoresAndReplacesPrefix_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("change") << QByteArray("[Lumora]\r\nNimimerkki=N1\r\n") << "N2"
                                << "N1/Terve"
                                << "N2/Terve" << QByteArray("[Lumora]\r\nNimimerkki=N2\r\n");
        // With no ini file beforehand, OK creates one holding only the section and the key.
        QTest::newRow("message without slash") << QByteArray() << "N"
                                               << "Terve"
                                               << "N/Terve" << QByteArray("[Lumora]\r\nNimimerkki=N\r\n");
        QTest::newRow("first slash") << QByteArray() << "N"
                                     << "P/Q"
                                     << "N/Q" << QByteArray("[Lumora]\r\nNimimerkki=N\r\n");
        QTest::newRow("nickname with slash") << QByteArray() << "P/Q"
                                             << "B"
                                             << "P/Q/B" << QByteArray("[Lumora]\r\nNimimerkki=P/Q\r\n");
        // Clearing the box stores an empty value but leaves the message's old prefix in place.
        QTest::newRow("cleared keeps message") << QByteArray("[Lumora]\r\nNimimerkki=Kalle\r\n") << ""
                                               << "Kalle/Terve"
                                               << "Kalle/Terve" << QByteArray("[Lumora]\r\nNimimerkki=\r\n");
    }
    void okStoresAndReplacesPrefix()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, result);
        QFETCH(QByteArray, stored);
        TempDir d;
        if (!ini.isEmpty())
            d.write("lumora.ini", ini);
        nmerkki dialog(d.file("lumora.ini"));
        const QString out = runWith(dialog, message, [&] {
            typeNickname(dialog, typed);
            QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
        });
        QCOMPARE(out, result);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isHidden());
        QCOMPARE(d.read("lumora.ini"), stored);
    }

    void nicknameThatCannotBeStoredIsReported()
    {
        TempDir d;
        const QByteArray ini = "[Lumora]\r\nNimimerkki=Vanha\r\n";
        d.write("lumora.ini", ini);
        ScriptedMessageBoxes boxes;
        nmerkki dialog(d.file("lumora.ini"));
        QString out;
        {
            // The size limit is the old file's size, so the longer new content cannot be written.
            // The block ends the limit before the file is read back.
            FileSizeLimit limit(ini.size());
            out = runWith(dialog, "Vanha/viesti", [&] {
                typeNickname(dialog, "Uusi Pitka");
                QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
            });
        }
        // The message still takes the nickname; the file keeps the old one.
        QCOMPARE(out, QString("Uusi Pitka/viesti"));
        QCOMPARE(d.read("lumora.ini"), ini);
        // The boxes object counts the message boxes raised while it lives; exactly one warning
        // appears.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, kNotSaved.arg(d.file("lumora.ini")));
        QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
    }

    void nicknameThenAnotherKeepsTheRestOfTheSlashes()
    {
        TempDir d;
        nmerkki dialog(d.file("lumora.ini"));
        // The same dialog object is shown twice in turn, and each run takes the message the
        // previous one returned.
        QString message = "B";
        message = runWith(dialog, message, [&] {
            typeNickname(dialog, "P/Q");
            button(dialog, "OK")->click();
        });
        QCOMPARE(message, QString("P/Q/B"));
        message = runWith(dialog, message, [&] {
            typeNickname(dialog, "C");
            button(dialog, "OK")->click();
        });
        QCOMPARE(message, QString("C/Q/B"));
    }

    void cancelKeepsTypedTextOnly()
    {
        TempDir d;
        const QByteArray ini("[Lumora]\r\nNimimerkki=Kalle\r\n");
        d.write("lumora.ini", ini);
        nmerkki dialog(d.file("lumora.ini"));
        const QString out = runWith(dialog, "Kalle/Terve", [&] {
            typeNickname(dialog, "Ville");
            QTest::mouseClick(button(dialog, "Peruuta"), Qt::LeftButton);
        });
        // Cancel hands back the message unchanged and writes nothing to the file.
        QCOMPARE(out, QString("Kalle/Terve"));
        QCOMPARE(d.read("lumora.ini"), ini);
        QVERIFY(dialog.isHidden());
        // Shown again, the box holds what was typed, not the stored value.
        QString shownText;
        runWith(dialog, out, [&] {
            shownText = box(dialog)->text();
            button(dialog, "Peruuta")->click();
        });
        QCOMPARE(shownText, QString("Ville"));
    }

    void typingStopsAt159()
    {
        TempDir d;
        nmerkki dialog(d.file("lumora.ini"));
        const QString out = runWith(dialog, "", [&] {
            // Typing 170 characters stops at the box's 159, and OK adds the slash to make 160.
            typeNickname(dialog, QString(170, 'k'));
            button(dialog, "OK")->click();
        });
        QCOMPARE(out, QString(159, 'k') + "/");
        QCOMPARE(out.size(), 160);
    }
};

QTEST_MAIN(NmerkkiTest)
#include "NmerkkiTest.moc"
