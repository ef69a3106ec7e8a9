/*
 * Tests how profile settings are read and written. Each shipped preset is read, written back over
 * itself and to a fresh file. Small hand-made files check how each key is parsed, skipped and
 * logged. Further cases cover which serial device a stored port name opens and how the
 * line-settings text is built. Expected values start from emptyProfile, and each row's Change
 * lambda edits only the fields that row's file sets. toString lets QCOMPARE print a whole
 * ProfileSettings as one pipe-separated line when two differ.
 */
#include "settings/ProfileSettings.h"

#include "platform/Comm1.h"
#include "support/TempDir.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using Change = std::function<void(ProfileSettings&)>;
// Registering Change as a metatype lets it be a QTest column, so a data row can carry a lambda
// that edits the expected value.
Q_DECLARE_METATYPE(Change)

namespace {

// Reads a preset from the source tree's data/presets folder. It returns an empty array when the
// file cannot be opened, which the round-trip test rejects with QVERIFY before using the bytes.
QByteArray shipped(const QString& profile)
{
    QFile f(QStringLiteral(LUMORA_SOURCE_DIR "/data/presets/") + profile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a file without any of the keys reads as: empty texts, the waits "0",
// and parity and flow control option 0 (an empty number reads as 0).
ProfileSettings emptyProfile()
{
    ProfileSettings s;
    // Only these four fields are set. Every other field keeps the default a ProfileSettings is
    // constructed with.
    s.odota = s.viive = QStringLiteral("0");
    s.pariteetti = s.vuonohjaus = 0;
    return s;
}

} // namespace

// Shown when a comparison fails.
char* toString(const ProfileSettings& s)
{
    // An unset optional prints "-", so an unset value and a 0 look different in the failure text.
    auto opt = [](std::optional<int> o) { return o ? QString::number(*o) : QStringLiteral("-"); };
    // The fields follow one fixed order. The nimi and numero arrays are each joined with '/', so a
    // difference in one slot shows where it is.
    const QStringList texts{s.portti,
                            s.nopeus,
                            opt(s.pariteetti),
                            opt(s.data),
                            opt(s.stop),
                            opt(s.vuonohjaus),
                            s.odota,
                            s.viive,
                            s.aikakatkaisu,
                            s.etuliite,
                            s.viestikeskus,
                            s.palvelin,
                            s.käyttäjänimi,
                            s.versioId,
                            s.sms,
                            s.merivox,
                            QStringList(s.nimi.begin(), s.nimi.end()).join('/'),
                            QStringList(s.numero.begin(), s.numero.end()).join('/'),
                            opt(s.keskus),
                            s.soitto,
                            s.katkaise1,
                            s.katkaise2,
                            s.alustus};
    // QTest::toString returns a heap copy, which QTest frees after printing it.
    return QTest::toString(texts.join('|'));
}

// In each slot pair, the _data slot adds rows and QTest then runs the matching slot once per row,
// with QFETCH picking up that row's columns.
class ProfileSettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Each shipped profile, read and written back by the writer of its dialog.
    void shippedProfilesRoundTrip_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("portti");
        QTest::addColumn<QByteArray>("added"); // lines the writer adds at the end of [Asetukset]
        // The modem writer is used for the own, dms and gsm presets, which all name COM1 and are
        // expected back byte for byte with nothing added.
        QTest::newRow("own") << "asetus.ini"
                             << "modem"
                             << "COM1" << QByteArray();
        QTest::newRow("dms") << "dms.ini"
                             << "modem"
                             << "COM1" << QByteArray();
        QTest::newRow("gsm") << "gsm.ini"
                             << "modem"
                             << "COM1" << QByteArray();
        // The card's preset has no waits; they read as 0 and are written so.
        QTest::newRow("data card") << "DTP2.ini"
                                   << "card"
                                   << "COM2" << QByteArray("odota=0\r\nviive=0\r\n");
        // The AT preset names its device by path; its waits are added like the card's.
        QTest::newRow("AT") << "at.ini"
                            << "modem"
                            << "/dev/ttyUSB0" << QByteArray("odota=0\r\nviive=0\r\n");
        // The tcp preset has no port, so portti reads as empty and the TCP writer is used instead
        // of the communication writer.
        QTest::newRow("tcp") << "tcp.ini"
                             << "tcp"
                             << "" << QByteArray();
    }
    void shippedProfilesRoundTrip()
    {
        QFETCH(QString, profile);
        QFETCH(QString, writer);
        QFETCH(QString, portti);
        QFETCH(QByteArray, added);
        // Each row gets its own TempDir, so the preset copy and fresh.ini from one row never meet
        // another row's files.
        TempDir d;
        const QByteArray original = shipped(profile);
        QVERIFY(!original.isEmpty());
        d.write(profile, original);
        // The port is checked right after reading, before any write, so a wrong read fails here
        // rather than as a byte difference later.
        const ProfileSettings s = readProfileSettings(d.file(profile));
        QCOMPARE(s.portti, portti);
        // Chooses the writer named in the row. The third argument of writeCommunicationSettings is
        // true only for the card row.
        auto write = [&](const QString& file) {
            return writer == "tcp" ? writeTcpSettings(s, file) : writeCommunicationSettings(s, file, writer == "card");
        };

        // Written over itself the file keeps its bytes.
        QVERIFY(write(d.file(profile)));
        QByteArray expected = original;
        // Finds the section after [Asetukset], which is where the writer is expected to add its
        // lines. The search for the next "\r\n[" starts at [Asetukset].
        const qsizetype next = expected.indexOf("\r\n[", expected.indexOf("[Asetukset]"));
        // The added lines go in just after that "\r\n", i.e. right before the next section header.
        // When [Asetukset] is the last section, next is -1 and they go at the end. For example,
        // "...stop=1\r\n[Sanomakeskus]" becomes
        // "...stop=1\r\nodota=0\r\nviive=0\r\n[Sanomakeskus]".
        expected.insert(next < 0 ? expected.size() : next + 2, added);
        QCOMPARE(d.read(profile), expected);

        // Written to a fresh file it reads back as the same value.
        QVERIFY(write(d.file("fresh.ini")));
        // This compares through ProfileSettings' operator== and prints through the toString above
        // when the two differ.
        QCOMPARE(readProfileSettings(d.file("fresh.ini")), s);
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Change>("change");      // from what an empty file reads as
        QTest::addColumn<QStringList>("logged"); // "key=value" of each value the read skips
        // "abc" reads as the empty profile's 0, while "5s" reads as 5. Leading digits are taken,
        // and neither value is logged.
        QTest::newRow("non-numeric waits") << QByteArray("[Asetukset]\r\nodota=abc\r\nviive=5s\r\n")
                                           << Change([](ProfileSettings& s) { s.viive = "5"; }) << QStringList();
        // Keys count from 1 and the arrays from 0: Nimi1 lands in nimi[0] and Numero4 in
        // numero[3]. With no Keskus key, keskus stays as the empty profile has it.
        QTest::newRow("Keskus missing") << QByteArray("[Sanomakeskus]\r\nNimi1=A\r\nNumero4=+358\r\n")
                                        << Change([](ProfileSettings& s) {
                                               s.nimi[0] = "A";
                                               s.numero[3] = "+358";
                                           })
                                        << QStringList();
        QTest::newRow("Keskus empty") << QByteArray("[Sanomakeskus]\r\nKeskus=\r\n") << Change() << QStringList();
        // Keskus is stored counting from 1, so "2" reads as index 1.
        QTest::newRow("Keskus 2") << QByteArray("[Sanomakeskus]\r\nKeskus=2\r\n")
                                  << Change([](ProfileSettings& s) { s.keskus = 1; }) << QStringList();
        // A Keskus outside the choices is logged and leaves keskus as an empty file reads it.
        QTest::newRow("Keskus 9") << QByteArray("[Sanomakeskus]\r\nKeskus=9\r\n") << Change()
                                  << QStringList{"Keskus=9"};
        // An out-of-range parity is logged and leaves pariteetti unset, not 0.
        QTest::newRow("parity 9") << QByteArray("[Asetukset]\r\npariteetti=9\r\n")
                                  << Change([](ProfileSettings& s) { s.pariteetti.reset(); })
                                  << QStringList{"pariteetti=9"};
        // 4 is the highest parity choice the reader accepts.
        QTest::newRow("parity 4") << QByteArray("[Asetukset]\r\npariteetti=4\r\n")
                                  << Change([](ProfileSettings& s) { s.pariteetti = 4; }) << QStringList();
        // data=3 is below the data choices: it is logged and data stays as empty. A flow control
        // of 9 is logged and vuonohjaus becomes unset.
        QTest::newRow("data 3, flow 9") << QByteArray("[Asetukset]\r\ndata=3\r\nvuonohjaus=9\r\n")
                                        << Change([](ProfileSettings& s) { s.vuonohjaus.reset(); })
                                        << QStringList{"data=3", "vuonohjaus=9"};
        // Values are stored as bit counts but read as option indices. data=8 becomes option 4 (the
        // options run 4,5,6,7,8), "1.500" becomes stop option 1 and flow 3 stays 3, all without a
        // log line.
        QTest::newRow("data 8, stop 1.500, flow 3")
            << QByteArray("[Asetukset]\r\ndata=8\r\nstop=1.500\r\nvuonohjaus=3\r\n") << Change([](ProfileSettings& s) {
                   s.data = 4;
                   s.stop = 1;
                   s.vuonohjaus = 3;
               })
            << QStringList();
        // The lower-case [asetukset] header is still found. Text values such as "com2", "fast" and
        // "h:1" come back exactly as stored.
        QTest::newRow("texts as stored")
            << QByteArray("[asetukset]\r\nportti=com2\r\nnopeus=fast\r\naikakatkaisu=x9\r\nVersioId=abc\r\n"
                          "SMS=k\r\nmerivox=m\r\npalvelin=h:1\r\n[Modeemin ohjaus]\r\nkatkaise2=ATH\r\n")
            << Change([](ProfileSettings& s) {
                   s.portti = "com2";
                   s.nopeus = "fast";
                   s.aikakatkaisu = "x9";
                   s.versioId = "abc";
                   s.sms = "k";
                   s.merivox = "m";
                   s.palvelin = "h:1";
                   s.katkaise2 = "ATH";
               })
            << QStringList();
    }
    void readingRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(Change, change);
        QFETCH(QStringList, logged);
        TempDir d;
        d.write("p.ini", file);
        ProfileSettings expected = emptyProfile();
        // Rows with an empty Change expect exactly what an empty file reads as.
        if (change)
            change(expected);
        // Each listed value must produce its warning, or QTest fails the row. The value is escaped
        // for the regular expression, and the temp folder's path is matched with ".*".
        for (const QString& value : logged)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("profile value skipped: " + QRegularExpression::escape(value) +
                                                    " in .*p.ini is not one of its choices"));
        QCOMPARE(readProfileSettings(d.file("p.ini")), expected);
    }

    // A file that does not exist reads the same as one with no keys.
    void missingFileReadsEmpty() { QCOMPARE(readProfileSettings(TempDir().file("none.ini")), emptyProfile()); }

    // An option group that selects nothing leaves its key alone; an empty text deletes its key.
    void writeLeavesUnselectedGroups()
    {
        TempDir d;
        // Holds an out-of-range parity, a port, a Keskus and one centre name, so one write can
        // show both leaving and deleting.
        d.write("p.ini", "[Asetukset]\r\npariteetti=9\r\nportti=COM1\r\n[Sanomakeskus]\r\nKeskus=7\r\nNimi1=A\r\n");
        ProfileSettings s;
        // Only data is selected. Option 0 is written as "data=4", while the unset pariteetti and
        // keskus leave their lines, and the empty portti and Nimi1 remove theirs.
        s.data = 0;
        // true selects the card writer, which also writes the [Sanomakeskus] section.
        QVERIFY(writeCommunicationSettings(s, d.file("p.ini"), true));
        QCOMPARE(d.read("p.ini"),
                 QByteArray("[Asetukset]\r\npariteetti=9\r\ndata=4\r\n[Sanomakeskus]\r\nKeskus=7\r\n"));
    }

    // A device path is opened as it is; COM1..COM4 keep their numbers (and
    // leave any path); other names leave the port as it was.
    void storedPortsOpen_data()
    {
        QTest::addColumn<QString>("portti");
        QTest::addColumn<QString>("opens");  // what the component opens afterwards
        QTest::addColumn<QString>("device"); // serialDeviceOf, "-" for none
        // With no index-file mapping, COMn opens /dev/ttyS(n-1): COM2 gives ttyS1 and com4 gives
        // ttyS3, so case is ignored.
        QTest::newRow("COM2") << "COM2"
                              << "/dev/ttyS1"
                              << "/dev/ttyS1";
        QTest::newRow("com4") << "com4"
                              << "/dev/ttyS3"
                              << "/dev/ttyS3";
        // A name starting with /dev is taken as a device path and opened unchanged.
        QTest::newRow("by-id path") << "/dev/serial/by-id/usb-X-if00"
                                    << "/dev/serial/by-id/usb-X-if00"
                                    << "/dev/serial/by-id/usb-X-if00";
        // A kernel name without /dev/ is neither a path nor a COM number, so the device set before
        // the call stays.
        QTest::newRow("bare kernel name") << "ttyUSB0"
                                          << "/dev/ttyACM9"
                                          << "-";
        // Numbers above 4 are not mapped, so COM7 leaves the port like any other unknown name.
        QTest::newRow("COM7") << "COM7"
                              << "/dev/ttyACM9"
                              << "-";
        QTest::newRow("empty") << ""
                               << "/dev/ttyACM9"
                               << "-";
    }
    void storedPortsOpen()
    {
        QFETCH(QString, portti);
        QFETCH(QString, opens);
        QFETCH(QString, device);
        TempDir d;
        // The Comm1 is built on an index file that does not exist, so the COM numbers fall back to
        // the /dev/ttyS names.
        Comm1 comm(d.file("no-index.ini"));
        // A device set in advance makes it visible when configureSerialPort leaves the port alone.
        comm.DevicePath("/dev/ttyACM9");
        ProfileSettings s;
        s.portti = portti;
        configureSerialPort(comm, s);
        QCOMPARE(comm.devicePath(), opens);
        // serialDeviceOf answers for the stored name alone, with "-" standing for no device.
        QCOMPARE(serialDeviceOf(portti, comm).value_or("-"), device);
    }

    void lineSettings_data()
    {
        QTest::addColumn<QByteArray>("values"); // nopeus, pariteetti, data, stop
        QTest::addColumn<QString>("text");      // "-" for none
        // The parity options 0 to 4 print as N, O, E, M and S.
        QTest::newRow("8N1") << QByteArray("9600 0 8 1") << "9600,N,8,1";
        QTest::newRow("odd") << QByteArray("2400 1 7 2") << "2400,O,7,2";
        QTest::newRow("even") << QByteArray("1200 2 7 1") << "1200,E,7,1";
        QTest::newRow("mark") << QByteArray("300 3 8 1") << "300,M,8,1";
        QTest::newRow("space") << QByteArray("110 4 5 1.5") << "110,S,5,1.5";
        QTest::newRow("1.5") << QByteArray("9600 0 8 1.5") << "9600,N,8,1.5";
        // A parity or data value outside its choices is left out of the text, while the other
        // parts stay.
        QTest::newRow("parity 9 left out") << QByteArray("9600 9 8 1") << "9600,8,1";
        QTest::newRow("data 3 left out") << QByteArray("9600 0 3 1") << "9600,N,1";
        // A stop value outside its choices, or no stop at all, gives no text.
        QTest::newRow("stop 7: none") << QByteArray("9600 0 8 7") << "-";
        QTest::newRow("missing stop: none") << QByteArray("9600 0 8") << "-";
        QTest::newRow("speed as typed") << QByteArray("4800 0 8 1") << "4800,N,8,1";
        // "1.500" is read as the 1.5 choice and printed as the dialog shows it.
        QTest::newRow("stop cut to three") << QByteArray("9600 0 8 1.500") << "9600,N,8,1.5";
        // The port gets the options the dialog shows, not the stored spelling.
        QTest::newRow("stop 2.0") << QByteArray("9600 0 8 2.0") << "9600,N,8,2";
        // A leading zero is read as the number, so "08" becomes data option 8.
        QTest::newRow("data 08") << QByteArray("9600 0 08 1") << "9600,N,8,1";
    }
    void lineSettings()
    {
        QFETCH(QByteArray, values);
        QFETCH(QString, text);
        // Rows with fewer than four values write only the first keys. The "missing stop" row
        // writes no stop line.
        const QList<QByteArray> v = values.split(' ');
        const char* keys[] = {"nopeus", "pariteetti", "data", "stop"};
        QByteArray file = "[Asetukset]\r\n";
        // keys[i] pairs with the i-th value. No row has more than four values.
        for (int i = 0; i < v.size(); ++i)
            file += QByteArray(keys[i]) + "=" + v[i] + "\r\n";
        TempDir d;
        d.write("p.ini", file);
        // readProfileSettings feeds lineSettingsText here, so the text reflects what reading made
        // of each value.
        QCOMPARE(lineSettingsText(readProfileSettings(d.file("p.ini"))).value_or("-"), text);
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object.
QTEST_APPLESS_MAIN(ProfileSettingsTest)
#include "ProfileSettingsTest.moc"
