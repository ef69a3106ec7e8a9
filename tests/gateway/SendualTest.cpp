// The real libsendual.so, loaded at run time and called through its C entry,
// against the test SMPP server (and a few scripted raw servers) on loopback.
#include "sendual.h"

#include "SmppServerProcess.h"
#include "platform/LibraryLoader.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Holds the inputs of one library call, and each test changes only the fields it needs. The
// defaults bind successfully to the test server and give a message line, a sender line and three
// addresses.
struct Call {
    QString server;
    QByteArray user = "lumora";
    QByteArray password = "secret";
    QByteArray message = "Hei {iti\r\n358401234567\r\n";
    QByteArray addresses = "0401111111\r\n0402222222\r\n0403333333\r\n";
    bool writeMessage = true;
    bool writeAddresses = true;
    // Used only when the server text carries no port. Most tests pass host:port, so 1167 is then
    // ignored.
    short port = 1167;
    short flag = 1;
};

// A function-local static, so the library is loaded once and stays loaded across slots. The
// outcomes entry reads the fate of the call made just before through this same instance.
LibraryLoader& library()
{
    static LibraryLoader loader(QStringLiteral(SENDUAL_LIBRARY));
    return loader;
}

// Exactly sized buffers followed by guard bytes that must survive the call.
struct Buffer {
    // Copies the text, adds the NUL the C entry expects, then appends eight 0x5a guard bytes. The
    // snapshot taken last lets untouched() spot any write into the string or past its end.
    explicit Buffer(const QByteArray& text) : bytes(text.begin(), text.end())
    {
        bytes.push_back('\0');
        bytes.insert(bytes.end(), 8, '\x5a');
        original = bytes;
    }
    char* data() { return bytes.data(); }
    bool untouched() const { return bytes == original; }
    std::vector<char> bytes, original;
};

// Writes the requested files into a fresh temporary folder, then calls the entry with guarded
// copies of every string and times only that call. When a file is switched off its path is still
// passed, so the library sees a missing file. The optional outputs are filled only when their
// pointers are given.
int run(const Call& c, qint64* elapsedMs = nullptr, bool* buffersUntouched = nullptr)
{
    TempDir d;
    if (c.writeMessage)
        d.write("viesti.dat", c.message);
    if (c.writeAddresses)
        d.write("$$$.dat", c.addresses);
    // resolve throws LibraryLoadError when the entry is missing.
    auto entry = reinterpret_cast<sendual_entry_fn>(library().resolve(SENDUAL_ENTRY_NAME));
    // The fixed client name reaches the server as the bind's system_type, which
    // deliversEveryAddress checks.
    Buffer server(c.server.toLatin1()), user(c.user), password(c.password),
        messageFile(d.file("viesti.dat").toLocal8Bit()), addressFile(d.file("$$$.dat").toLocal8Bit()), client("Lumora");
    QElapsedTimer t;
    t.start();
    const int r = entry(server.data(), user.data(), password.data(), messageFile.data(), addressFile.data(),
                        client.data(), c.port, c.flag);
    if (elapsedMs)
        *elapsedMs = t.elapsed();
    if (buffersUntouched)
        *buffersUntouched = server.untouched() && user.untouched() && password.untouched() && messageFile.untouched() &&
                            addressFile.untouched() && client.untouched();
    return r;
}

// Sorted so tests compare the set of delivered numbers, whatever order submits or answers took.
QStringList destinations(const QVector<QJsonObject>& events)
{
    QStringList out;
    for (const QJsonObject& e : events)
        out << e.value("destination").toString();
    out.sort();
    return out;
}

// A one-connection server on a thread that answers the bind and then plays a
// script of raw bytes; it keeps what the client sent after the bind.
class ScriptedServer {
public:
    // Binds to port 0 on loopback so the kernel picks a free port, which getsockname reads back.
    // With no bindAnswer given, a fixed bind answer is used that the library accepts, as the rows
    // ending in 0 show.
    explicit ScriptedServer(QByteArray afterBind, QByteArray bindAnswer = QByteArray())
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 1);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        if (bindAnswer.isEmpty())
            bindAnswer = QByteArray::fromHex("00000015800000020000000000000001534d534300");
        m_thread = std::thread([this, afterBind, bindAnswer] {
            // accept blocks until the client connects. Every ScriptedServer must therefore get one
            // connection, or its destructor waits here without end.
            const int fd = ::accept(m_listen, nullptr, nullptr);
            // A five-second receive time-out ends the collecting loop if the client never closes.
            timeval tv{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            char buf[4096];
            // A single recv is taken as the whole bind request, and nothing is sent until it
            // returns.
            ssize_t n = ::recv(fd, buf, sizeof buf, 0); // the bind
            (void)n;
            ::send(fd, bindAnswer.constData(), size_t(bindAnswer.size()), MSG_NOSIGNAL);
            ::send(fd, afterBind.constData(), size_t(afterBind.size()), MSG_NOSIGNAL);
            // Keeps everything the client sends after the bind until it closes, an error occurs or
            // the time-out fires.
            while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0)
                m_received.append(buf, int(n));
            ::close(fd);
        });
    }
    // Joins before closing the listening socket, because the thread may still be blocked in accept
    // on it.
    ~ScriptedServer()
    {
        m_thread.join();
        ::close(m_listen);
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // Joins so m_received is complete, then parks an empty thread so that a later join, by another
    // call or by the destructor, has a joinable thread. Joining a thread that is not joinable
    // would throw.
    QByteArray received()
    {
        m_thread.join();
        m_thread = std::thread([] {});
        return m_received;
    }

private:
    int m_listen = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
};

// Compares in hex with spaces stripped from the pattern, so the expected bytes can be written in
// spaced groups and still match anywhere in the captured stream.
bool containsPdu(const QByteArray& stream, const char* hexHeader)
{
    return stream.toHex().contains(QByteArray(hexHeader).replace(' ', ""));
}

} // namespace

class SendualTest : public QObject {
    Q_OBJECT
private slots:
    // Besides the three C entries, an internal C++ symbol must not be exported, and resolve
    // reports its absence by throwing LibraryLoadError.
    void exportsOnlyItsEntries()
    {
        QVERIFY(library().resolve(SENDUAL_ENTRY_NAME));
        QVERIFY(library().resolve(SENDUAL_OUTCOMES_NAME));
        QVERIFY(library().resolve(SENDUAL_PROBE_NAME));
        QVERIFY_THROWS_EXCEPTION(LibraryLoadError,
                                 library().resolve("_ZN7sendual10runSessionERKNS_10SessionJobERKNS_14SessionOptionsE"));
    }

    void deliversEveryAddress()
    {
        SmppServerProcess s;
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        bool untouched = false;
        // untouched shows the library wrote neither into the argument strings nor past their NULs.
        QCOMPARE(run(c, nullptr, &untouched), 0);
        QVERIFY(untouched);
        const auto messages = s.events("message");
        QCOMPARE(destinations(messages), (QStringList{"0401111111", "0402222222", "0403333333"}));
        for (const QJsonObject& m : messages) {
            QCOMPARE(m.value("source").toString(), QString("358401234567"));
            QCOMPARE(m.value("data_coding").toInt(), 0);
            // The raw '{' in the message file sits at the GSM position of ä, so the text arrives
            // as "Hei äiti" with data coding 0.
            QCOMPARE(m.value("text").toString(), QString::fromUtf8("Hei äiti"));
        }
        const auto binds = s.events("bind");
        // All three addresses share one session, with exactly one bind and one unbind.
        QCOMPARE(binds.size(), 1);
        QCOMPARE(binds[0].value("system_type").toString(), QString("Lumora"));
        QCOMPARE(s.events("unbind").size(), 1);
        QVERIFY(s.events("error").isEmpty());
    }

    void outcomes_data()
    {
        QTest::addColumn<QStringList>("serverOptions");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("delivered");
        const QStringList all{"0401111111", "0402222222", "0403333333"};
        QTest::newRow("wrong password") << QStringList{} << QByteArray("lumora") << QByteArray("wrong")
                                        << int(SENDUAL_BIND_REFUSED) << QStringList{};
        QTest::newRow("wrong user") << QStringList{} << QByteArray("other") << QByteArray("secret")
                                    << int(SENDUAL_BIND_REFUSED) << QStringList{};
        QTest::newRow("one number refused")
            << QStringList{"--refuse", "0402222222"} << QByteArray("lumora") << QByteArray("secret")
            << int(SENDUAL_SUBMIT_REFUSED) << QStringList{"0401111111", "0403333333"};
        // When the stream breaks after one answer, how many submits the server logged varies, so
        // "*" skips the delivery check.
        QTest::newRow("closed after one answer")
            << QStringList{"--close-after", "1"} << QByteArray("lumora") << QByteArray("secret")
            << int(SENDUAL_CONNECTION_LOST) << QStringList{"*"};
        // Closing only after all three answers is no failure: every submit was answered, so the
        // result is 0.
        QTest::newRow("closed after the last answer")
            << QStringList{"--close-after", "3"} << QByteArray("lumora") << QByteArray("secret") << 0 << all;
        QTest::newRow("enquire_link answered")
            << QStringList{"--enquire-link"} << QByteArray("lumora") << QByteArray("secret") << 0 << all;
        // Throttled submits are taken later, so all three addresses are still delivered.
        QTest::newRow("throttled, then taken")
            << QStringList{"--throttle-first", "2"} << QByteArray("lumora") << QByteArray("secret") << 0 << all;
    }
    void outcomes()
    {
        QFETCH(QStringList, serverOptions);
        SmppServerProcess s(serverOptions);
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, password);
        c.user = user;
        c.password = password;
        QTEST(run(c), "result");
        QFETCH(QStringList, delivered);
        if (delivered != QStringList{"*"}) // "*": depends on how far the stream got
            QCOMPARE(destinations(s.events("message")), delivered);
        QVERIFY(s.events("error").isEmpty());
        // Only the enquire_link row checks that the library sent exactly one answer back.
        if (serverOptions.contains("--enquire-link"))
            QCOMPARE(s.events("enquire_link_resp").size(), 1);
    }

    // The second entry tells each address's fate after the call, in file order.
    void outcomesPerAddress_data()
    {
        QTest::addColumn<QStringList>("serverOptions");
        QTest::addColumn<QByteArray>("addresses");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QList<uint>>("statuses");
        const QByteArray three = "0401111111\r\n0402222222\r\n0403333333\r\n";
        QTest::newRow("middle one refused")
            << QStringList{"--refuse", "0402222222"} << three << QByteArray("secret")
            << QList<int>{SENDUAL_ACCEPTED, SENDUAL_REFUSED, SENDUAL_ACCEPTED} << QList<uint>{0, 0x0B, 0};
        // A refused bind leaves every address not attempted, with status 0 and no id.
        QTest::newRow("bind refused") << QStringList{} << three << QByteArray("wrong")
                                      << QList<int>{SENDUAL_NOT_ATTEMPTED, SENDUAL_NOT_ATTEMPTED, SENDUAL_NOT_ATTEMPTED}
                                      << QList<uint>{0, 0, 0};
        QTest::newRow("never answered") << QStringList{"--silent"} << QByteArray("0401111111\r\n")
                                        << QByteArray("secret") << QList<int>{SENDUAL_NO_ANSWER} << QList<uint>{0};
        // A 21-digit address is refused by the library and never reaches the server. It still gets
        // a REFUSED entry with status 0x0B in its file position, and the next address goes
        // through.
        QTest::newRow("address SMPP cannot carry")
            << QStringList{} << QByteArray("123456789012345678901\r\n0403333333\r\n") << QByteArray("secret")
            << QList<int>{SENDUAL_REFUSED, SENDUAL_ACCEPTED} << QList<uint>{0x0B, 0};
    }
    void outcomesPerAddress()
    {
        QFETCH(QStringList, serverOptions);
        QFETCH(QList<int>, states);
        QFETCH(QList<uint>, statuses);
        SmppServerProcess s(serverOptions);
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        QFETCH(QByteArray, addresses);
        QFETCH(QByteArray, password);
        c.addresses = addresses;
        c.password = password;
        // The call's result is ignored here; only the per-address outcomes are checked.
        run(c);
        auto outcomesOf = reinterpret_cast<sendual_outcomes_fn>(library().resolve(SENDUAL_OUTCOMES_NAME));
        // A null buffer with size 0 asks only for the count.
        QCOMPARE(outcomesOf(nullptr, 0), states.size());
        std::vector<sendual_outcome> got(size_t(states.size()) + 1);
        got.back().state = 77; // beyond the count: left alone
        QCOMPARE(outcomesOf(got.data(), int32_t(got.size())), states.size());
        QCOMPARE(got.back().state, 77);
        QStringList ids;
        for (qsizetype i = 0; i < states.size(); ++i) {
            QCOMPARE(got[size_t(i)].state, states[i]);
            QCOMPARE(got[size_t(i)].commandStatus, statuses[i]);
            const QString id = QString::fromLatin1(got[size_t(i)].messageId);
            // A message id is present exactly for the accepted addresses.
            QCOMPARE(id.isEmpty(), states[i] != SENDUAL_ACCEPTED);
            if (!id.isEmpty())
                ids << id;
        }
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()); // the server's distinct ids
    }

    // The library's own time-outs end a call to a server that goes quiet.
    void silentServerTimesOut_data()
    {
        QTest::addColumn<QStringList>("serverOptions");
        QTest::newRow("bind never answered") << QStringList{"--no-bind-answer"};
        QTest::newRow("submits never answered") << QStringList{"--silent"};
    }
    void silentServerTimesOut()
    {
        QFETCH(QStringList, serverOptions);
        SmppServerProcess s(serverOptions);
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        c.flag = 1;
        qint64 ms = 0;
        // A quiet server ends in CONNECTION_LOST rather than a hang, whether the bind or the
        // submits go unanswered.
        QCOMPARE(run(c, &ms), int(SENDUAL_CONNECTION_LOST));
        // The 900 to 4000 ms window bounds the library's own time-out from both sides without
        // fixing its exact value.
        QVERIFY2(ms >= 900 && ms < 4000, QByteArray::number(ms));
    }

    void serverNotListening()
    {
        Call c;
        c.server = QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort());
        // Nothing listens on that loopback port, so the call fails at connect and no session
        // starts.
        QCOMPARE(run(c), int(SENDUAL_NO_CONNECTION));
    }

    // A listener whose accept queue is full drops new connection attempts, so
    // the connect itself hangs until the library's connect time-out.
    void connectTimesOut()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // A backlog of 0 plus one filler connection that is never accepted fills the queue, so the
        // library's connect gets no reply.
        QCOMPARE(::listen(listener, 0), 0);
        socklen_t len = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        QCOMPARE(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

        Call c;
        c.server = QStringLiteral("127.0.0.1:%1").arg(ntohs(a.sin_port));
        c.flag = 1;
        qint64 ms = 0;
        QCOMPARE(run(c, &ms), int(SENDUAL_NO_CONNECTION));
        QVERIFY2(ms >= 900 && ms < 4000, QByteArray::number(ms));
        ::close(filler);
        ::close(listener);
    }

    // With no port in the server text the port argument is used, read as unsigned.
    void portArgument()
    {
        SmppServerProcess s;
        QVERIFY(s.started());
        Call c;
        c.server = QStringLiteral("127.0.0.1");
        // Ports above 32767 turn negative as a short: 40000 becomes -25536, and the library still
        // reads it back as 40000.
        c.port = short(s.port());
        QCOMPARE(run(c), 0);
        QCOMPARE(s.events("message").size(), 3);
    }

    void badInputFailsBeforeConnecting_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("no message file") << "message";
        QTest::newRow("no address file") << "addresses";
        // Each row breaks one limit: a 21-character sender, a 9-character password, a 16-character
        // user, a port that is not a number, or an empty message line.
        QTest::newRow("sender over 20") << "sender";
        QTest::newRow("password over 8") << "password";
        QTest::newRow("user over 15") << "user";
        QTest::newRow("bad server text") << "server";
        QTest::newRow("empty message line") << "empty";
    }
    void badInputFailsBeforeConnecting()
    {
        QFETCH(QString, what);
        SmppServerProcess s;
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        if (what == "message")
            c.writeMessage = false;
        if (what == "addresses")
            c.writeAddresses = false;
        if (what == "sender")
            c.message = "Hei\r\n123456789012345678901\r\n";
        if (what == "password")
            c.password = "123456789";
        if (what == "user")
            c.user = "1234567890123456";
        if (what == "server")
            c.server = "127.0.0.1:http";
        if (what == "empty")
            c.message = "\r\n358\r\n";
        QCOMPARE(run(c), int(SENDUAL_BAD_INPUT));
        // With no events recorded at all, the library must have rejected the input before opening
        // a connection.
        QVERIFY(s.events().isEmpty());
    }

    void addressSmppCannotCarryIsRefusedOthersGo()
    {
        SmppServerProcess s;
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        // The 21-digit address is refused, the empty line yields no message, and the two good
        // numbers still go. One refusal is enough to make the call SUBMIT_REFUSED.
        c.addresses = "0401111111\r\n123456789012345678901\r\n\r\n0403333333\r\n";
        QCOMPARE(run(c), int(SENDUAL_SUBMIT_REFUSED));
        QCOMPARE(destinations(s.events("message")), (QStringList{"0401111111", "0403333333"}));
    }

    void emptyAddressListNeedsNoServer()
    {
        Call c;
        // Nothing listens here, yet with no addresses the call returns 0, so its success does not
        // depend on reaching the server.
        c.server = QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort());
        c.addresses = "";
        QCOMPARE(run(c), 0);
    }

    void latin1WhenGsmLacksACharacter()
    {
        SmppServerProcess s;
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        // In Windows-1252 the bytes 0xe9 and 0xf5 are é and õ. õ has no GSM form, so the whole
        // message goes as Latin-1.
        c.message = "Caf\xe9 \xf5\r\n+358401234567\r\n";
        c.addresses = "0401111111\r\n";
        QCOMPARE(run(c), 0);
        const auto m = s.events("message");
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].value("data_coding").toInt(), 3);
        QCOMPARE(m[0].value("text").toString(), QString::fromUtf8("Café õ"));
        // The leading '+' of the sender line is dropped from the source address, and source_ton
        // comes out as 1.
        QCOMPARE(m[0].value("source").toString(), QString("358401234567"));
        QCOMPARE(m[0].value("source_ton").toInt(), 1);
    }

    void brokenStreams_data()
    {
        QTest::addColumn<QByteArray>("afterBind");
        QTest::addColumn<QByteArray>("bindAnswer");
        QTest::addColumn<int>("result");
        // Lists bytes the client must have written after the bind; an empty value skips that
        // check.
        QTest::addColumn<QByteArray>("clientSent");
        // Answers for a one-address call: bind has sequence 1, the submit 2, the unbind 3.
        QTest::newRow("length field 8") << QByteArray::fromHex("00000008") << QByteArray()
                                        << int(SENDUAL_CONNECTION_LOST)
                                        << QByteArray("00000010 80000000 00000002 00000000");
        // An oversized length field also ends the call as CONNECTION_LOST.
        QTest::newRow("length field 1 MiB")
            << QByteArray::fromHex("0010000080000004") << QByteArray() << int(SENDUAL_CONNECTION_LOST)
            << QByteArray("00000010 80000000 00000002 00000000");
        QTest::newRow("answer with a broken id")
            << QByteArray::fromHex("00000014800000040000000000000002616263640000001080000006000000000000000003")
            << QByteArray() << int(SENDUAL_SUBMIT_REFUSED) << QByteArray("00000010 00000006 00000000 00000003");
        QTest::newRow("generic_nack for the submit")
            << QByteArray::fromHex("00000010800000000000000300000002") << QByteArray() << int(SENDUAL_SUBMIT_REFUSED)
            << QByteArray("00000006");
        QTest::newRow("server unbinds") << QByteArray::fromHex("00000010000000060000000000000063") << QByteArray()
                                        << int(SENDUAL_CONNECTION_LOST)
                                        << QByteArray("00000010 80000006 00000000 00000063");
        QTest::newRow("unknown request nacked, then answered")
            << QByteArray::fromHex("00000010000000990000000000000050"
                                   "00000011800000040000000000000002 00"
                                   "00000010800000060000000000000003")
            << QByteArray() << 0 << QByteArray("00000010 80000000 00000003 00000050");
        // A bind answer that has only a header is refused. The call stops there, so no client
        // bytes are checked.
        QTest::newRow("bind answer without body refused")
            << QByteArray() << QByteArray::fromHex("0000001080000002000000 0d 00000001") << int(SENDUAL_BIND_REFUSED)
            << QByteArray();
        // Answers whose sequence matches no open request are ignored, and the call still ends in
        // 0.
        QTest::newRow("stray answers ignored") << QByteArray::fromHex("00000010800000040000000000000077"
                                                                      "00000011800000040000000000000002 00")
                                               << QByteArray() << 0 << QByteArray("00000006");
    }
    void brokenStreams()
    {
        QFETCH(QByteArray, afterBind);
        QFETCH(QByteArray, bindAnswer);
        ScriptedServer s(afterBind, bindAnswer);
        Call c;
        c.server = s.address();
        c.addresses = "0401111111\r\n";
        // QTEST compares against the result column of the current row.
        QTEST(run(c), "result");
        QFETCH(QByteArray, clientSent);
        // received() is called twice, once for the check and once for the failure text. This works
        // because each call leaves a joinable empty thread behind.
        if (!clientSent.isEmpty())
            QVERIFY2(containsPdu(s.received(), clientSent.constData()), s.received().toHex().constData());
    }

    void pipelinedAnswers()
    {
        SmppServerProcess s({"--delay-ms", "200"});
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        c.addresses.clear();
        // Numbers run from 0400000010 to 0400000039, all ten digits long, so none is refused for
        // length.
        for (int i = 0; i < 30; ++i)
            c.addresses += "04000000" + QByteArray::number(10 + i) + "\r\n";
        qint64 ms = 0;
        QCOMPARE(run(c, &ms), 0);
        QCOMPARE(s.events("message").size(), 30);
        // One at a time would take 30 x 200 ms; ten in flight take about 600 ms.
        QVERIFY2(ms < 3000, QByteArray::number(ms));
    }

    void benchmarkThousandAddresses()
    {
        SmppServerProcess s;
        QVERIFY(s.started());
        Call c;
        c.server = s.address();
        c.addresses.clear();
        // Addresses run from 0401100000 to 0401100999, ten digits each.
        for (int i = 0; i < 1000; ++i)
            c.addresses += "0401" + QByteArray::number(100000 + i) + "\r\n";
        qint64 ms = 0;
        QCOMPARE(run(c, &ms), 0);
        qInfo("1000 addresses in one call over loopback: %lld ms", ms);
        QCOMPARE(s.events("message").size(), 1000);
#ifndef __SANITIZE_ADDRESS__ // instrumented builds are several times slower
        QVERIFY2(ms < 1000, QByteArray::number(ms));
#endif
    }
};

QTEST_GUILESS_MAIN(SendualTest)
#include "SendualTest.moc"
