// The gateway library against SMPP servers that misbehave: each session must end
// with a failure result within its time-outs, never hang and never crash. The
// server is a child process listening on a loopback port.
#include "SmppClient.h"
#include "sendual.h"

#include <QElapsedTimer>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each value selects one way the forked server misbehaves after it reads the client's first
// request; serve switches on it.
enum class Behaviour { Garbage, HugeLength, OneByteASecond, CloseMidResponse, CloseMidSubmitResponse, Silent };

// Appends v as four bytes, most significant first, so 16 becomes 00 00 00 10.
void put32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xff);
}

// Builds a PDU from a 16-byte header of four big-endian words (length, command, status, sequence)
// followed by the body. The length counts the header too, so a 5-byte body gives 21.
std::string pdu(uint32_t command, uint32_t status, uint32_t sequence, const std::string& body)
{
    std::string out;
    put32(out, uint32_t(16 + body.size()));
    put32(out, command);
    put32(out, status);
    put32(out, sequence);
    return out + body;
}

// Reads one request and gives its sequence number (0 when none came).
uint32_t readRequest(int fd)
{
    unsigned char buf[512];
    // Reads only once, so a request split over several reads is judged by the first part. The
    // sequence is the fourth header word, in bytes 12 to 15.
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 16)
        return 0;
    return uint32_t(buf[12]) << 24 | uint32_t(buf[13]) << 16 | uint32_t(buf[14]) << 8 | buf[15];
}

void writeAll(int fd, const std::string& bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        // Gives up quietly on an error or a closed peer. SIGPIPE is ignored in serve, so writing
        // to a closed socket returns an error instead of killing the child.
        if (n <= 0)
            return;
        at += size_t(n);
    }
}

void pauseOneSecond()
{
    const timespec second{1, 0};
    ::nanosleep(&second, nullptr);
}

// Runs in the forked child and serves one connection. It always leaves through _exit, so the child
// never returns into the test framework's code or its exit handlers.
[[noreturn]] void serve(int listener, Behaviour behaviour)
{
    ::signal(SIGPIPE, SIG_IGN);
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0)
        ::_exit(1);
    const uint32_t bindSequence = readRequest(fd);
    // Echoes the sequence of whatever the client sent first, so the answer matches the request the
    // client is waiting on.
    const std::string bindResp = pdu(0x80000002, 0, bindSequence, std::string("SMSC\0", 5));
    switch (behaviour) {
    case Behaviour::Garbage:
        writeAll(fd, "HELLO, THIS IS NOT SMPP AT ALL\r\n\x01\x02\x03\xff\xfe\x00\x00\x00\x10garbage");
        break;
    case Behaviour::HugeLength:
        // Replaces the header's length word with 0xfffffff0, a frame length far beyond the few
        // bytes that follow.
        writeAll(fd, pdu(0x80000002, 0, bindSequence, "").replace(0, 4, "\xff\xff\xff\xf0", 4));
        break;
    case Behaviour::OneByteASecond:
        // The answer, then zero bytes, each a second after the one before.
        for (size_t i = 0; i < 60; ++i) {
            // The 21-byte answer trickles out over 21 seconds, then 39 zero bytes follow, for
            // about a minute in all.
            writeAll(fd, i < bindResp.size() ? bindResp.substr(i, 1) : std::string(1, '\0'));
            pauseOneSecond();
        }
        break;
    // Only 10 of the 16 header bytes arrive before the connection closes.
    case Behaviour::CloseMidResponse: writeAll(fd, bindResp.substr(0, 10)); break;
    case Behaviour::CloseMidSubmitResponse: {
        writeAll(fd, bindResp);
        const uint32_t submitSequence = readRequest(fd);
        // Sends 18 of the 20 bytes, the header plus two body bytes, and then closes.
        writeAll(fd, pdu(0x80000004, 0, submitSequence, std::string("id1\0", 4)).substr(0, 18));
        break;
    }
    case Behaviour::Silent:
        // Holds the connection open for about 60 seconds without writing anything.
        for (int i = 0; i < 60; ++i)
            pauseOneSecond();
        break;
    }
    ::close(fd);
    ::_exit(0);
}

} // namespace

Q_DECLARE_METATYPE(Behaviour)

class HostilePeersTest : public QObject {
    Q_OBJECT

private slots:
    void sessionEndsWithFailure_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<int>("expected");
        QTest::newRow("garbage") << Behaviour::Garbage << int(SENDUAL_CONNECTION_LOST);
        QTest::newRow("huge length field") << Behaviour::HugeLength << int(SENDUAL_CONNECTION_LOST);
        QTest::newRow("one byte a second") << Behaviour::OneByteASecond << int(SENDUAL_CONNECTION_LOST);
        QTest::newRow("closed mid-response") << Behaviour::CloseMidResponse << int(SENDUAL_CONNECTION_LOST);
        QTest::newRow("closed mid-submit-response")
            << Behaviour::CloseMidSubmitResponse << int(SENDUAL_CONNECTION_LOST);
        QTest::newRow("silent") << Behaviour::Silent << int(SENDUAL_CONNECTION_LOST);
    }

    void sessionEndsWithFailure()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(int, expected);
        // addr starts zeroed, so binding port 0 lets the kernel pick a free loopback port.
        // getsockname then reads that port back into addr for the client.
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(listener >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) == 0);
        QVERIFY(::listen(listener, 1) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0);
        // The child inherits the listener and serves. The parent closes its own copy.
        const pid_t server = ::fork();
        if (server == 0)
            serve(listener, behaviour);
        ::close(listener);

        sendual::SessionJob job;
        job.server = {"127.0.0.1", ntohs(addr.sin_port)};
        job.systemId = "lumora";
        job.password = "salasana";
        job.source = sendual::classifySource("0401234567");
        job.message = sendual::encodeShortMessage(U"Hei");
        job.destinations = {"0409999999", "0408888888"};
        sendual::SessionOptions options;
        options.connectTimeout = std::chrono::milliseconds(2000);
        options.responseTimeout = std::chrono::milliseconds(2000);
        // Two-second connect and response waits. Even a peer that keeps a wait alive must finish
        // well under the 30 s bound checked below.
        options.throttlePause = std::chrono::milliseconds(100);

        QElapsedTimer timer;
        timer.start();
        const int result = sendual::runSession(job, options);
        // The child is killed and reaped right after timing, before any check can return early and
        // leave it running or unreaped.
        const qint64 ms = timer.elapsed();
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
        QCOMPARE(result, expected);
        // A slow peer may keep each wait alive once, but the whole session ends.
        QVERIFY2(ms < 30000, qPrintable(QStringLiteral("the session took %1 ms").arg(ms)));
    }
};

QTEST_GUILESS_MAIN(HostilePeersTest)
#include "HostilePeersTest.moc"
