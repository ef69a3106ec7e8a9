// lumora-send as a script runs it: the built program as a process, on a home
// made by the first-run step, against the modem simulator and the test SMPP
// server. Exit statuses, the result lines and the lines added to "loki.txt".
#include "Simulator.h"
#include "SmppServerProcess.h"
#include "platform/Cp1252.h"
#include "platform/SerialDevice.h"
#include "send/Ucp.h"
#include "settings/SettingsStore.h"
#include "support/TempDir.h"

#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

struct Texts {
    QString accepted;
    QString refused;
};
const Texts kFinnish{"Palvelukeskus vastaanottanut viestin, ", "Viestiä ei voida lähettää tähän numeroon, "};
const Texts kSwedish{"Meddelandet har sänts OK, ", "Meddelandet kan inte skickas till detta nummer, "};

const QString kAnna = "Aalto Anna, 0401234567";
const QString kBertil = "Berg Bertil, 0402345678";

struct Result {
    int code = -1;
    QStringList out;
    QString err;
};

// A user's home after the first-run step: the demo directory, the preset
// profiles, the index file naming the data folder.
class Home {
public:
    Home()
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("HOME", m_dir.path());
        m_env.insert("XDG_CONFIG_HOME", m_dir.path() + "conf");
        m_env.insert("XDG_DATA_HOME", m_dir.path() + "data");
        m_env.insert("LC_ALL", "C.UTF-8");
        // The gateway library of this build. The program's run path names it
        // too, but under the address sanitizer dlopen is called from the
        // sanitizer's runtime, whose run path is not the program's.
        m_env.insert("LD_LIBRARY_PATH", SENDUAL_DIR);
        QProcess firstRun;
        firstRun.setProcessEnvironment(m_env);
        firstRun.start("bash", {QStringLiteral(FIRST_RUN_SCRIPT)});
        m_ok = firstRun.waitForFinished(60000) && firstRun.exitCode() == 0;
        // No pause after the connection: the simulator answers at once.
        m_ok = m_ok && WriteSetting("Asetukset", "viive", "0", data("gsm.ini"));
    }
    bool ok() const { return m_ok; }
    QString data(const QString& name = QString()) const { return m_dir.path() + "data/lumora/" + name; }
    QString index() const { return m_dir.path() + "conf/lumora/lumora.ini"; }
    QString file(const QString& name) const { return m_dir.file(name); }
    void write(const QString& name, const QByteArray& bytes) const { m_dir.write(name, bytes); }
    bool mapPort(const QString& device) const { return WriteSetting("Sarjaportit", "COM1", device, index()); }
    QStringList logLines() const
    {
        QFile f(data("loki.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return cp1252::decode(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }

    void start(QProcess& p, const QStringList& args, const QString& lang = "fi") const
    {
        p.setProcessEnvironment(m_env);
        p.start(lang == "sv" ? QStringLiteral(LUMORA_SEND_SV) : QStringLiteral(LUMORA_SEND_FI), args);
        p.closeWriteChannel(); // standard input is no terminal, and empty
    }

    // Runs the edition's program; `interruptAfter` (ms) sends it SIGTERM then.
    Result send(const QStringList& args, const QString& lang = "fi", int interruptAfter = -1) const
    {
        QProcess p;
        start(p, args, lang);
        Result r;
        if (interruptAfter >= 0 && !p.waitForFinished(interruptAfter))
            p.terminate();
        if (!p.waitForFinished(120000))
            return r;
        r.code = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    TempDir m_dir;
    QProcessEnvironment m_env;
    bool m_ok = false;
};

// Every log line is a result line with its "dd.mm.yy hh:nn " stamp.
bool loggedAs(const QStringList& log, const QStringList& results)
{
    static const QRegularExpression stamp("^\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d ");
    if (log.size() != results.size())
        return false;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (!stamp.match(log[i]).hasMatch() || log[i].mid(15) != results[i])
            return false;
    }
    return true;
}

} // namespace

class CliSendTest : public QObject {
    Q_OBJECT
private slots:
    // A dial-up send, one call per recipient: every one accepted ends 0, one
    // refused ends 1; the lines are the edition's, and the log has them stamped.
    void modemSend_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("accepted, Finnish") << "fi" << QStringList{} << QStringList{"--to", "0401234567"} << 0
                                           << QStringList{kFinnish.accepted + kAnna};
        QTest::newRow("one refused, Swedish") << "sv" << QStringList{"--refuse", "0402345678"}
                                              << QStringList{"--to", "0401234567", "040 234 5678", "--lang", "sv"} << 1
                                              << QStringList{kSwedish.accepted + kAnna, kSwedish.refused + kBertil};
    }
    void modemSend()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, simOptions);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QStringList, lines);
        Home home;
        QVERIFY(home.ok());
        Simulator sim(simOptions);
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(home.mapPort(sim.device()));
        const Result r = home.send(args + QStringList{"--message", "Kuoro alkaa klo 18", "--sender", "401234567"},
                                   lang);
        QVERIFY2(r.code == code, qPrintable(r.err));
        QCOMPARE(r.out, lines);
        QVERIFY2(loggedAs(home.logLines(), lines), qPrintable(home.logLines().join('\n')));
        QCOMPARE(sim.accepted().size(), int(lines.size()) - (code == 0 ? 0 : 1));
        QCOMPARE(sim.accepted().value(0)["text"].toString(), QString("Kuoro alkaa klo 18"));
    }

    // The AT profile through the simulated phone whose SIM asks for its PIN:
    // the PIN from --pin-file unlocks it and the message arrives as typed; with
    // no file and no terminal to ask on, nothing is sent.
    void phoneSend_data()
    {
        QTest::addColumn<bool>("pinFile");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("PIN from its file") << true << 0 << QString();
        QTest::newRow("no PIN to give") << false << 2 << "SIM-kortti pyytää PIN-koodia";
    }
    void phoneSend()
    {
        QFETCH(bool, pinFile);
        QFETCH(int, code);
        QFETCH(QString, said);
        Home home;
        QVERIFY(home.ok());
        Simulator sim({"--device", "phone", "--sim", "pin", "--pin", "1234"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(home.mapPort(sim.device()));
        QVERIFY(WriteSetting("Asetukset", "portti", "COM1", home.data("at.ini")));
        home.write("pin", "1234\n");
        QStringList args{"--profile", "at.ini",         "--to",     "0401234567",
                         "--message", "Kuoro {klo 18}", "--sender", "401234567"};
        if (pinFile)
            args << "--pin-file" << home.file("pin");
        const Result r = home.send(args);
        QVERIFY2(r.code == code, qPrintable(r.err));
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QList<QJsonObject> messages = sim.accepted();
        messages.removeIf([](const QJsonObject& o) { return o["event"].toString() != "message"; });
        if (code != 0) {
            QCOMPARE(messages.size(), 0);
            return;
        }
        QCOMPARE(r.out, QStringList{kFinnish.accepted + kAnna});
        QVERIFY2(loggedAs(home.logLines(), r.out), qPrintable(home.logLines().join('\n')));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0]["text"].toString(), QString("Kuoro {klo 18}"));
        QCOMPARE(messages[0]["coding"].toString(), QString("gsm7"));
    }

    // Ctrl-C or a kill while the modem connects ends the send as the panel's
    // cancel does: the recipient listed as not sent, nothing logged, status 2.
    void interruptCancelsTheSend()
    {
        Home home;
        QVERIFY(home.ok());
        Simulator sim({"--connect-delay", "600000"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(home.mapPort(sim.device()));
        const Result r = home.send({"--to", "0401234567", "--message", "Hei", "--sender", "4"}, "fi", 3000);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QStringList{"Ei lähetetty, " + kAnna});
        QVERIFY2(r.err.contains("Yhteydenotto keskeytetty"), qPrintable(r.err));
        QCOMPARE(home.logLines(), QStringList());
    }

    // The TCP/IP profile through the gateway library and the SMPP server: a
    // group, the password from a file, one member refused. Without a terminal
    // and without a password file nothing is sent and nothing logged.
    void gatewaySend_data()
    {
        QTest::addColumn<bool>("passwordFile");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("submits");
        QTest::newRow("password from a file") << true << 1 << 4;
        QTest::newRow("no password") << false << 2 << 0;
    }
    void gatewaySend()
    {
        QFETCH(bool, passwordFile);
        QFETCH(int, code);
        QFETCH(int, submits);
        Home home;
        QVERIFY(home.ok());
        SmppServerProcess server({"--refuse", "0402345678"});
        QVERIFY(server.started());
        QVERIFY(WriteSetting("Asetukset", "palvelin", server.address(), home.data("tcp.ini")));
        home.write("password", "secret\n");
        QStringList args{"--profile", "tcp.ini", "--group", "kuoro", "--message", "Hei", "--sender", "401234567"};
        if (passwordFile)
            args << "--password-file" << home.file("password");
        const Result r = home.send(args);
        QVERIFY2(r.code == code, qPrintable(r.err));
        QCOMPARE(server.events("message").size(), submits);
        if (!passwordFile) {
            QVERIFY2(r.err.contains("--password-file"), qPrintable(r.err));
            QCOMPARE(r.out, QStringList());
            QCOMPARE(home.logLines(), QStringList());
            return;
        }
        const QStringList lines{
            kFinnish.accepted + kAnna, kFinnish.refused + kBertil, kFinnish.accepted + "Korhonen Kaisa, 0454567890",
            kFinnish.accepted + "Lindqvist Lena, 0405678901", kFinnish.accepted + "Virtanen Ville, 0409012345"};
        QCOMPARE(r.out, lines);
        QVERIFY(loggedAs(home.logLines(), lines));
        QVERIFY(!r.out.join('\n').contains("secret") && !r.err.contains("secret"));
    }

    // Two gateway sends at once from the same data folder: the files handed to
    // the library have fixed names, and each send keeps them until the
    // library has read them, so each group gets its own message only.
    void concurrentGatewaySendsKeepTheirMessages()
    {
        Home home;
        QVERIFY(home.ok());
        SmppServerProcess server;
        QVERIFY(server.started());
        QVERIFY(WriteSetting("Asetukset", "palvelin", server.address(), home.data("tcp.ini")));
        home.write("password", "secret\n");
        const QMap<QString, QSet<QString>> groups{
            {"kuoro", {"0401234567", "0402345678", "0454567890", "0405678901", "0409012345"}},
            {"työ", {"0401234567", "0503456789", "0405678901", "0506789012", "0408901234", "0500123456"}}};
        QProcess senders[2];
        int i = 0;
        for (const QString& group : groups.keys())
            home.start(senders[i++], {"--profile", "tcp.ini", "--password-file", home.file("password"), "--group",
                                      group, "--message", group, "--sender", "4"});
        for (QProcess& p : senders) {
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
        }
        QMap<QString, QSet<QString>> got;
        for (const QJsonObject& e : server.events("message"))
            got[e["text"].toString()].insert(e["destination"].toString());
        QCOMPARE(got, groups);
        QCOMPARE(home.logLines().size(), 11);
    }

    // Mistakes and refusals before the first recipient: status 2, the reason
    // on standard error, nothing on the line and nothing logged. --help and
    // --version answer with 0.
    void answersWithoutSending_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said"); // in standard output for 0, standard error otherwise
        const QStringList msg{"--message", "Hei", "--sender", "401234567"};
        QTest::newRow("help") << "sv" << QStringList{"--help"} << 0 << "Användning: lumora-send";
        QTest::newRow("version") << "fi" << QStringList{"--version"} << 0 << "lumora-send (Lumora) ";
        QTest::newRow("no recipients") << "fi" << msg << 2 << "anna vastaanottajiksi yksi";
        QTest::newRow("two selections") << "fi" << QStringList{"--marked", "--to", "040"} + msg << 2
                                        << "anna vastaanottajiksi yksi";
        QTest::newRow("unknown option") << "sv" << QStringList{"--to", "040", "--colour"} + msg << 2
                                        << "okänd flagga --colour";
        QTest::newRow("unknown group") << "fi" << QStringList{"--group", "orkesteri"} + msg << 2
                                       << "ryhmää \"orkesteri\"";
        QTest::newRow("nothing marked") << "fi" << QStringList{"--marked"} + msg << 2 << "Valitse vähintään yksi kohde";
        QTest::newRow("message too long")
            << "fi" << QStringList{"--to", "040", "--message", QString(161, 'x'), "--sender", "4"} << 2
            << "Viesti saa olla korkeintaan 160 merkkiä pitkä!";
        QTest::newRow("sender not digits") << "sv" << QStringList{"--to", "040", "--message", "x", "--sender", "+358"}
                                           << 2 << "Avsändarens nummerfält får bara innehålla siffror";
        QTest::newRow("no such profile") << "fi" << QStringList{"--to", "040", "--profile", "x.ini"} + msg << 2
                                         << "x.ini ei ole";
        QTest::newRow("port in use") << "fi" << QStringList{"--to", "040"} + msg << 2 << "on toisen ohjelman käytössä";
    }
    void answersWithoutSending()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        Home home;
        QVERIFY(home.ok());
        Simulator sim({});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(home.mapPort(sim.device()));
        // The window sending on the same port holds it as this does.
        SerialDevice window;
        if (QString(QTest::currentDataTag()) == "port in use") {
            QVERIFY(window.open(sim.device(), SerialLineSettings{}));
            said = sim.device() + " " + said;
        }
        const Result r = home.send(args, lang);
        QCOMPARE(r.code, code);
        const QString where = code == 0 ? r.out.join('\n') : r.err;
        QVERIFY2(where.contains(said), qPrintable(where));
        if (code != 0)
            QCOMPARE(r.out, QStringList());
        QVERIFY(!QFile::exists(home.data("loki.txt")));
        QVERIFY(sim.accepted().isEmpty());
    }

    // --dry-run shows the dialogue of each kind of transport and opens
    // nothing: no port (COM1 is not mapped to anything that answers), no
    // connection, no log, the stored UCP reference not stepped.
    void dryRun_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("modem") << "gsm.ini" << QStringList{"> AT&F<CR>", kAnna, "> ATDT<CR>"};
        QTest::newRow("data card") << "DTP2.ini" << QStringList{"> at*c<CR>",       kAnna,          "> send<CR>",
                                                                "> 0401234567<CR>", "> Hei {<SUB>", "> Exit<CR>"};
        QTest::newRow("gateway") << "tcp.ini" << QStringList{"viesti.dat:", "$$$.dat:", "  0401234567"};
        QTest::newRow("phone") << "at.ini"
                               << QStringList{"> AT+CMGF=0<CR>", kAnna, "> AT+CMGS=19<CR>",
                                              "> 0011000A8140103254760000AA06C8721AB44101<SUB>"};
    }
    void dryRun()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, shown);
        Home home;
        QVERIFY(home.ok());
        QVERIFY(home.mapPort(home.file("nothing-here")));
        const Result r = home.send(
            {"--dry-run", "--profile", profile, "--to", "0401234567", "--message", "Hei {", "--sender", "401234567"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        for (const QString& line : shown)
            QVERIFY2(r.out.contains(line), qPrintable(line + " not in:\n" + r.out.join('\n')));
        // A frame shown is the one the modem would carry, numbered with the
        // next reference.
        for (QString line : r.out.filter("> <STX>")) {
            line = line.mid(2).replace("<STX>", "\x02").replace("<ETX>", "\x03");
            const std::optional<UcpSubmit> frame = parseFrame(cp1252::encode(line));
            QVERIFY2(frame, qPrintable(line));
            QCOMPARE(*frame, (UcpSubmit{"01", "0401234567", "358401234567", ToServiceCentreAlphabet("Hei {")}));
        }
        QCOMPARE(r.out.filter("> <STX>").size(), profile == "gsm.ini" ? 1 : 0);
        QVERIFY(!QFile::exists(home.data("loki.txt")));
        QCOMPARE(ReadSetting(kMainSection, "Referenssi", home.index()), QString());
    }
};

QTEST_GUILESS_MAIN(CliSendTest)
#include "CliSendTest.moc"
