/*
 * Tests the gateway transport in its pieces and end to end. The pieces are reading the password
 * and address template from the profile file, building the message and address exchange files, and
 * mapping the library's results to per-recipient outcomes. The end-to-end runs send through the
 * real or a fake gateway library to a spawned SMPP test server. A scripted prompt stands in for
 * the user; it is installed for the whole run and reset before each test. send() drives the
 * transport in the driver's order and collects what its callback reports, so whole runs compare as
 * lists of lines.
 */
#include "send/TcpSend.h"

#include "SmppServerProcess.h"
#include "directory/RecipientRecord.h"
#include "send/GatewayCall.h"
#include "send/RecipientRules.h"
#include "settings/PasswordPrompt.h"
#include "settings/SettingsStore.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

namespace {

// Counts how often it is asked and returns the preset answer; an empty answer plays a cancelled or
// empty prompt.
class ScriptedPrompt : public PasswordPrompt {
public:
    QString answer;
    int asked = 0;
    QString ask() override
    {
        ++asked;
        return answer;
    }
};

struct Line {
    SendOutcome outcome;
    QString name;
    QString number;
    // Equality over all three fields lets QCOMPARE check whole lists of reported lines.
    bool operator==(const Line& o) const { return outcome == o.outcome && name == o.name && number == o.number; }
};

QString pad(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' ')); }
// Pads like fixed-width directory fields, number to 20 and name to 50, so the code under test must
// trim them; a number starting with NUL is left unpadded.
Recipient entry(const QString& number, const QString& name, bool marked = true)
{
    Recipient r;
    r.number = number.startsWith(QChar(0)) ? number : pad(number, 20);
    r.name = pad(name, 50);
    r.marked = marked;
    return r;
}

const SendOutcome A = SendOutcome::Accepted;
const SendOutcome N = SendOutcome::NoAcknowledgement;
const SendOutcome R = SendOutcome::Refused;

} // namespace

// Registers Line so QVector<Line> can be a column of test data.
Q_DECLARE_METATYPE(Line)

class TcpSendTest : public QObject {
    Q_OBJECT
private:
    ScriptedPrompt m_prompt;

    // The directory of the end-to-end sends: two named entries, one with a blank
    // name, one unmarked, one with a blank number and one with a NUL number.
    static QList<Recipient> directory()
    {
        // By allLines and the sends rows, only the first and third entries reach the server. The
        // blank-named one is reported unacknowledged and never delivered, and the last three give
        // no line at all.
        return {entry("0401111111", QString::fromUtf8("Äiti")),
                entry("0402222222", ""),
                entry("0403333333", "Pekka"),
                entry("0404444444", "Unmarked", false),
                entry("", "No number"),
                entry(QString(QChar(0)) + "0405", "Nul")};
    }

    // Runs the transport as the driver does (password stored in the profile
    // file, then prepare, open, send to the gateway's recipients, close)
    // against `server`, and returns the reported lines.
    static QVector<Line> send(const TempDir& d, const QString& server, const QString& password = "secret",
                              const QString& sender = "401234567", const QList<Recipient>& entries = directory(),
                              const QString& etu = "358", const QString& message = QString::fromUtf8("Hei äiti_"),
                              const QString& user = "lumora")
    {
        SendJob job;
        job.profile = Profile::Tcp;
        job.profileFile = d.file("tcp.ini");
        job.tcpip = {server, user, etu};
        job.message = message;
        job.sender = sender;
        // The password is stored encoded, under the key tcpPassword reads, before prepare looks
        // for it.
        WriteSetting("Asetukset", "VersioId", EncodeStoredText(password), job.profileFile);
        GatewaySend gateway(d.path());
        QVector<Line> lines;
        // A failed prepare returns no lines at all.
        if (!gateway.prepare(job))
            return lines;
        gateway.open(job);
        // The callback trims the padding entry() added, so lines compare with plain strings.
        gateway.send(recipientsFor(TransportKind::Gateway, entries), [&](const Recipient& r, SendOutcome o) {
            lines.push_back({o, TrimTrailingSpaces(r.name), TrimTrailingSpaces(r.number)});
        });
        gateway.close();
        return lines;
    }

    // Expected lines when nothing fails before submitting: the named recipients get the given
    // outcome and the blank-named one is always unacknowledged.
    static QVector<Line> allLines(SendOutcome named)
    {
        return {
            {named, QString::fromUtf8("Äiti"), "0401111111"}, {N, "", "0402222222"}, {named, "Pekka", "0403333333"}};
    }

private slots:
    void initTestCase() { setPasswordPrompt(&m_prompt); }
    void cleanupTestCase() { setPasswordPrompt(nullptr); }
    // Resets the prompt's answer and count and restores the real library, since some tests switch
    // to a fake or missing one.
    void init()
    {
        m_prompt = ScriptedPrompt();
        setGatewayLibraryName(QStringLiteral(SENDUAL_LIBRARY));
    }

    // A stored value that starts with the marker, in any case, counts as no password and the user
    // is asked; so does an empty file. An empty typed answer abandons the send, written here as an
    // empty expected password.
    void password_data()
    {
        QTest::addColumn<QString>("stored"); // plain text; stored encoded unless it is a marker
        QTest::addColumn<bool>("encode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("password"); // "" for an abandoned send
        QTest::newRow("stored") << "sal4sana" << true << "typed" << 0 << "sal4sana";
        QTest::newRow("stored, non-ASCII")
            << QString::fromUtf8("pässi") << true << "typed" << 0 << QString::fromUtf8("pässi");
        QTest::newRow("marker") << "LUMORA1.0" << false << "typed" << 1 << "typed";
        QTest::newRow("marker, lower case") << "lumora1.0" << false << "typed" << 1 << "typed";
        QTest::newRow("marker, mixed case, more after") << "LuMoRa1.0xyz" << false << "typed" << 1 << "typed";
        QTest::newRow("nothing stored") << "" << false << "typed" << 1 << "typed";
        QTest::newRow("prompt cancelled") << "" << false << "" << 1 << "";
        QTest::newRow("marker, prompt left empty") << "LUMORA1.0" << false << "" << 1 << "";
    }
    void password()
    {
        QFETCH(QString, stored);
        QFETCH(bool, encode);
        QFETCH(QString, typed);
        TempDir d;
        if (!stored.isEmpty())
            QVERIFY(
                WriteSetting("Asetukset", "VersioId", encode ? EncodeStoredText(stored) : stored, d.file("tcp.ini")));
        m_prompt.answer = typed;
        const std::optional<QString> got = tcpPassword(d.file("tcp.ini"));
        QTEST(m_prompt.asked, "asked");
        QFETCH(QString, password);
        QCOMPARE(got.has_value(), !password.isEmpty());
        if (got)
            QCOMPARE(*got, password);
    }

    // With no prompt installed a missing password cannot be asked for, so nothing is returned; the
    // prompt is put back for later tests.
    void noPromptInstalledAbandons()
    {
        setPasswordPrompt(nullptr);
        TempDir d;
        QVERIFY(!tcpPassword(d.file("tcp.ini")));
        setPasswordPrompt(&m_prompt);
    }

    void addressTemplate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("templ");
        // With no stored template the number alone is used.
        QTest::newRow("missing") << QString() << "%1";
        QTest::newRow("stored") << "+358%1"
                                << "+358%1";
        QTest::newRow("with backslash") << "%1\\x"
                                        << "%1\\x";
    }
    void addressTemplate()
    {
        QFETCH(QString, stored);
        TempDir d;
        if (!stored.isNull())
            QVERIFY(WriteSetting("asetukset", "SMS", EncodeStoredText(stored), d.file("tcp.ini")));
        QTEST(tcpAddressTemplate(d.file("tcp.ini")), "templ");
    }

    // The file holds the message, CR LF, the prefix joined to the sender, CR LF, in Windows-1252,
    // so é is E9 and € is 80. Control characters pass unchanged, and a sender over 20 characters
    // is cut to its first 20 before the prefix is added.
    void messageFile_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("etu");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << "Hei"
                               << "358"
                               << "401234567" << QByteArray("Hei\r\n358401234567\r\n");
        QTest::newRow("control characters kept") << QString::fromUtf8("{iti") + QChar(17) + QChar(2) + QChar(14) << ""
                                                 << "0401" << QByteArray("{iti\x11\x02\x0e\r\n0401\r\n");
        QTest::newRow("Windows-1252") << QString::fromUtf8("é€") << QString::fromUtf8("é") << "1"
                                      << QByteArray("\xe9\x80\r\n\xe9"
                                                    "1\r\n");
        QTest::newRow("sender over 20: first 20 taken")
            << "x"
            << "358"
            << "1234567890123456789012345" << QByteArray("x\r\n35812345678901234567890\r\n");
    }
    void messageFile()
    {
        QFETCH(QString, message);
        QFETCH(QString, etu);
        QFETCH(QString, sender);
        QTEST(tcpMessageFileBytes(message, etu, sender), "bytes");
    }

    // Trailing padding is trimmed and inner spaces kept. Every %1 takes the number, but a %1
    // inside the number is not substituted again. A backslash in the template or the number
    // becomes character 29, and a template without %1 is used as written.
    void addressLine_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("line");
        QTest::newRow("default") << "%1"
                                 << "0401234567          "
                                 << "0401234567";
        QTest::newRow("twice") << "%1/%1"
                               << "12 "
                               << "12/12";
        QTest::newRow("backslash") << "%1\\sms"
                                   << "12" << QString("12") + QChar(29) + "sms";
        QTest::newRow("backslash in number") << "%1"
                                             << "1\\2" << QString("1") + QChar(29) + "2";
        QTest::newRow("number holding %1 is put in once") << "a%1b"
                                                          << "%1"
                                                          << "a%1b";
        QTest::newRow("no placeholder") << "fixed"
                                        << "12"
                                        << "fixed";
        QTest::newRow("inner spaces kept") << "%1"
                                           << "040 123  "
                                           << "040 123";
    }
    void addressLine()
    {
        QFETCH(QString, templ);
        QFETCH(QString, number);
        QTEST(tcpAddressLine(templ, number), "line");
    }

    // Only the two numbers that go to the gateway appear, in directory order, each ended by CR LF;
    // "+%1\\" adds a leading + and a trailing character 29.
    void addressFileKeepsDirectoryOrder()
    {
        QCOMPARE(tcpAddressFileBytes(directory(), "+%1\\"), QByteArray("+0401111111\x1d\r\n+0403333333\x1d\r\n"));
        QCOMPARE(tcpAddressFileBytes({}, "%1"), QByteArray());
    }

    // Spaces are dropped and "+" kept; a number no address line may hold is left out.
    void addressFileTakesUsableNumbers()
    {
        // Only A and C reach the file, as 0401112222 and +358403. The slash, the line feed and the
        // letter make B, D and E unusable, while gatewayAddresses still lists all five in order
        // with that flag.
        const QList<Recipient> entries{entry("040 111 2222", "A"), entry("040/4444444", "B"), entry("+358 40 3", "C"),
                                       entry(QString("04") + QChar(10) + "5", "D"), entry("0406x", "E")};
        QCOMPARE(tcpAddressFileBytes(entries, "%1"), QByteArray("0401112222\r\n+358403\r\n"));
        QList<bool> unusable;
        for (const GatewayAddress& a : gatewayAddresses(entries))
            unusable << a.unusable;
        QCOMPARE(unusable, (QList<bool>{false, true, false, true, true}));
    }

    // Without a per-address list the single result decides for all three: 0 accepts, and a failure
    // such as 4 leaves each unacknowledged. With a list each state decides its own address
    // whatever the single result. NotAttempted, and any address past the end of a short list,
    // count as unacknowledged.
    void addressOutcomes_data()
    {
        using S = GatewayAddressOutcome::State;
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("states"); // the library's per-address states; empty: no second entry
        QTest::addColumn<QList<SendOutcome>>("outcomes");
        QTest::newRow("older library, 0") << 0 << QList<int>{} << QList<SendOutcome>{A, A, A};
        QTest::newRow("older library, failure") << 4 << QList<int>{} << QList<SendOutcome>{N, N, N};
        QTest::newRow("each its own") << 4 << QList<int>{int(S::Accepted), int(S::Refused), int(S::NoAnswer)}
                                      << QList<SendOutcome>{A, R, N};
        QTest::newRow("not attempted") << 2 << QList<int>{int(S::NotAttempted), int(S::NotAttempted), int(S::Accepted)}
                                       << QList<SendOutcome>{N, N, A};
        QTest::newRow("fewer told than sent") << 0 << QList<int>{int(S::Accepted)} << QList<SendOutcome>{A, N, N};
    }
    void addressOutcomes()
    {
        QFETCH(int, result);
        QFETCH(QList<int>, states);
        // An empty states column stands for a library without the per-address entry; otherwise
        // each state becomes one outcome with zero and an empty text in the other fields.
        std::optional<std::vector<GatewayAddressOutcome>> perAddress;
        if (!states.isEmpty()) {
            perAddress.emplace();
            for (const int st : states)
                perAddress->push_back({GatewayAddressOutcome::State(st), 0, QString()});
        }
        QTEST(gatewayAddressOutcomes(short(result), 3, perAddress), "outcomes");
    }

    // Three recipients with the middle one refused, by the server or for its
    // number: the others are accepted with the library that tells each
    // address's outcome; a library without that entry keeps the one-result rule.
    void eachRecipientItsOwnOutcome_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QList<SendOutcome>>("outcomes");
        const QString real = QStringLiteral(SENDUAL_LIBRARY), fake = QStringLiteral(FAKE_GATEWAY);
        QTest::newRow("server refuses") << real << "lumora"
                                        << "0402222222" << QList<SendOutcome>{A, R, A};
        QTest::newRow("unusable number") << real << "lumora"
                                         << "040/4444444" << QList<SendOutcome>{A, R, A};
        // By these rows the fake library's single result follows the user name: "ok" gives 0 and
        // the usual user a failure.
        QTest::newRow("older library, 0") << fake << "ok"
                                          << "0402222222" << QList<SendOutcome>{A, A, A};
        QTest::newRow("older library, failure") << fake << "lumora"
                                                << "0402222222" << QList<SendOutcome>{N, N, N};
    }
    void eachRecipientItsOwnOutcome()
    {
        QFETCH(QString, library);
        QFETCH(QString, user);
        QFETCH(QString, middle);
        QFETCH(QList<SendOutcome>, outcomes);
        setGatewayLibraryName(library);
        // The server refuses 0402222222. With the real library only the two others are recorded as
        // messages: the unusable number is never sent and the refused one is not recorded.
        SmppServerProcess s({"--refuse", "0402222222"});
        QVERIFY(s.started());
        TempDir d;
        const QVector<Line> lines = send(d, s.address(), "secret", "1",
                                         {entry("0401111111", "A"), entry(middle, "B"), entry("0403333333", "C")}, "",
                                         "x", user);
        QCOMPARE(lines,
                 (QVector<Line>{
                     {outcomes[0], "A", "0401111111"}, {outcomes[1], "B", middle}, {outcomes[2], "C", "0403333333"}}));
        if (library == QStringLiteral(SENDUAL_LIBRARY)) {
            QStringList got;
            for (const QJsonObject& e : s.events("message"))
                got << e.value("destination").toString();
            QCOMPARE(got, (QStringList{"0401111111", "0403333333"}));
        }
    }

    // The whole branch with the real library against the test server.
    void sends_data()
    {
        // delivered lists the destinations the server must record; "*" skips that check and is
        // used only for the close-after row. A wrong password or a sender too long for SMPP leaves
        // every line unacknowledged and nothing delivered.
        QTest::addColumn<QStringList>("serverOptions");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QVector<Line>>("lines");
        QTest::addColumn<QStringList>("delivered");
        const QStringList both{"0401111111", "0403333333"};
        QTest::newRow("accepted") << QStringList{} << "secret"
                                  << "401234567" << allLines(A) << both;
        QTest::newRow("wrong password") << QStringList{} << "wrong"
                                        << "401234567" << allLines(N) << QStringList{};
        QTest::newRow("one number refused") << QStringList{"--refuse", "0401111111"} << "secret"
                                            << "401234567"
                                            << QVector<Line>{{R, QString::fromUtf8("Äiti"), "0401111111"},
                                                             {N, "", "0402222222"},
                                                             {A, "Pekka", "0403333333"}}
                                            << QStringList{"0403333333"};
        // The first submit was answered before the server closed: that one arrived.
        QTest::newRow("closed mid-send") << QStringList{"--close-after", "1"} << "secret"
                                         << "401234567"
                                         << QVector<Line>{{A, QString::fromUtf8("Äiti"), "0401111111"},
                                                          {N, "", "0402222222"},
                                                          {N, "Pekka", "0403333333"}}
                                         << QStringList{"*"};
        QTest::newRow("sender too long for SMPP") << QStringList{} << "secret"
                                                  << "1234567890123456789012345" << allLines(N) << QStringList{};
    }
    void sends()
    {
        QFETCH(QStringList, serverOptions);
        QFETCH(QString, password);
        QFETCH(QString, sender);
        SmppServerProcess s(serverOptions);
        QVERIFY(s.started());
        TempDir d;
        QTEST(send(d, s.address(), password, sender), "lines");
        QFETCH(QStringList, delivered);
        QStringList got;
        for (const QJsonObject& e : s.events("message"))
            got << e.value("destination").toString();
        if (delivered != QStringList{"*"})
            QCOMPARE(got, delivered);
        for (const QJsonObject& e : s.events("message")) {
            // The source is the prefix joined to the sender, and the server gets the original
            // text. The message file checked below holds the converted form, with ä as { and _ as
            // character 17.
            QCOMPARE(e.value("source").toString(), QString("358401234567"));
            QCOMPARE(e.value("text").toString(), QString::fromUtf8("Hei äiti_"));
        }
        QVERIFY(s.events("error").isEmpty());
        // "viesti.dat" stays, "$$$.dat" is gone.
        QCOMPARE(d.read("viesti.dat"), tcpMessageFileBytes(QString::fromUtf8("Hei {iti") + QChar(17), "358", sender));
        QVERIFY(!QFile::exists(d.file("$$$.dat")));
    }

    void serverNotListening()
    {
        TempDir d;
        // With nothing listening on the port, every named recipient is unacknowledged and the
        // address file is still removed.
        QCOMPARE(send(d, QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort())), allLines(N));
        QVERIFY(!QFile::exists(d.file("$$$.dat")));
    }

    // The program gives no time-out of its own: the library's default ends the call.
    void serverNeverAnswering()
    {
        SmppServerProcess s({"--silent"});
        QVERIFY(s.started());
        TempDir d;
        QElapsedTimer t;
        t.start();
        QCOMPARE(send(d, s.address()), allLines(N));
        // The 20-second bound only checks that the call ends; the library's own time-out decides
        // when.
        QVERIFY2(t.elapsed() < 20000, QByteArray::number(t.elapsed()));
    }

    void templateReachesTheServer()
    {
        SmppServerProcess s;
        QVERIFY(s.started());
        TempDir d;
        // The stored template "%1\\%1" reaches the server as number, character 29, number.
        QVERIFY(WriteSetting("asetukset", "SMS", EncodeStoredText("%1\\%1"), d.file("tcp.ini")));
        const QVector<Line> lines = send(d, s.address(), "secret", "1", {entry("123", "A"), entry("4567", "B")}, "",
                                         "x");
        QCOMPARE(lines, (QVector<Line>{{A, "A", "123"}, {A, "B", "4567"}}));
        QStringList got;
        for (const QJsonObject& e : s.events("message"))
            got << e.value("destination").toString();
        QCOMPARE(got, (QStringList{QString("123") + QChar(29) + "123", QString("4567") + QChar(29) + "4567"}));
    }

    // The exchange files are made afresh, for the owner only: links planted at
    // their names are replaced and their targets left alone.
    void libraryMissingLeavesTheAddressFile()
    {
        // With the library missing, GatewayCallError escapes send(), so nothing is reported and
        // lines is never assigned. The address file written before the call is left in place.
        // Links planted at both names are replaced by new files while their targets keep their
        // contents. The mask leaves only owner read and write, nothing for group or others.
        setGatewayLibraryName(QStringLiteral("liblumora_nosuchgateway.so"));
        TempDir d;
        for (const char* name : {"viesti.dat", "$$$.dat"}) {
            d.write(QString("target-") + name, "someone else's");
            QVERIFY(QFile::link(d.file(QString("target-") + name), d.file(name)));
        }
        QVector<Line> lines;
        QVERIFY_THROWS_EXCEPTION(GatewayCallError, lines = send(d, "127.0.0.1:1"));
        QVERIFY(lines.isEmpty());
        QCOMPARE(d.read("$$$.dat"), QByteArray("0401111111\r\n0403333333\r\n"));
        for (const char* name : {"viesti.dat", "$$$.dat"}) {
            QCOMPARE(d.read(QString("target-") + name), QByteArray("someone else's"));
            QVERIFY(!QFileInfo(d.file(name)).isSymLink());
            QCOMPARE(QFileInfo(d.file(name)).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                     QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    void unwritableDataFolderRaises()
    {
        // A folder that cannot exist makes send() throw TcpSendError before any recipient is
        // reported.
        GatewaySend gateway(QStringLiteral("/nonexistent/lumora/"));
        gateway.open(SendJob());
        int reported = 0;
        QVERIFY_THROWS_EXCEPTION(TcpSendError, gateway.send(recipientsFor(TransportKind::Gateway, directory()),
                                                            [&](const Recipient&, SendOutcome) { ++reported; }));
        QCOMPARE(reported, 0);
    }
};

// The .moc include provides meta-object code for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TcpSendTest)
#include "TcpSendTest.moc"
