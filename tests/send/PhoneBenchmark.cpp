// Times a send through the AT profile to 100 recipients (or the count given)
// against lumora-sim playing a phone that answers at once, and, as the
// yardstick, the same commands and PDUs written by a bare client that blocks
// in poll() until each answer is there: what is left over is what the
// program adds per recipient. Then the processor time of the program while it
// waits for an answer that does not come (the phone stays silent for 2 s) as a
// share of one core, beside the bare client's in the same wait. Not a timed
// test. Usage: bench_phone [count]
#include "SendFakes.h"
#include "Simulator.h"
#include "platform/Comm1.h"
#include "send/PhoneMessage.h"
#include "send/PhoneSession.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Run {
    double ms = -1;  // wall time of the sends
    double cpu = -1; // processor time in that while, as a share of one core
};

QString number(int i) { return QStringLiteral("04%1").arg(10000000 + i); }
const QString kMessage = QStringLiteral("Kokous huomenna klo 18. Tervetuloa!");

// The program's transport on its own serial component, as a send runs it;
// `silent`: one recipient whose message is never answered, a 2 s time-out.
Run programRun(int count, bool silent = false)
{
    Simulator phone(silent ? QStringList{"--device", "phone", "--silent-for", number(0)}
                           : QStringList{"--device", "phone"});
    QTemporaryDir dir;
    if (!phone.started() || !dir.isValid())
        return {};
    const QString index = dir.filePath("lumora.ini");
    WriteSetting("Sarjaportit", "COM1", phone.device(), index);
    WriteSetting("Asetukset", "aikakatkaisu", "10", dir.filePath("at.ini"));
    Comm1 comm(index);
    comm.CommPort(1);
    Comm1Line line(comm);
    FakePanel panel;
    PhoneSession session(line, panel);
    SendJob job;
    job.profile = Profile::At;
    job.profileFile = dir.filePath("at.ini");
    job.message = kMessage;
    job.settings.Aikakatkaisu = silent ? "2" : "10";
    QList<Recipient> recipients;
    for (int i = 0; i < count; ++i)
        recipients.append(Recipient{number(i), QStringLiteral("Nimi %1").arg(i), {}, true, i});
    int accepted = 0;
    try {
        session.open(job);
        const double cpu = cpuSeconds();
        QElapsedTimer t;
        t.start();
        session.send(recipients, [&](const Recipient&, SendOutcome o) { accepted += o == SendOutcome::Accepted; });
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double used = cpuSeconds() - cpu;
        session.close();
        if (accepted != (silent ? 0 : count))
            return {};
        return {ms, used * 1000 / ms};
    } catch (const std::exception& e) {
        std::fprintf(stderr, "program run failed: %s\n", e.what());
        return {};
    }
}

// Reads until `text` has come (or `ms` pass), blocking in poll().
bool readUntil(int fd, const QByteArray& text, int ms = 5000)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (!got.contains(text)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(std::max<qint64>(0, ms - t.elapsed()))) <= 0)
            return false;
        char buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        got.append(buf, n);
    }
    return true;
}

// The same exchange by a client that does nothing but write and wait.
Run yardstickRun(int count, bool silent = false)
{
    Simulator phone(silent ? QStringList{"--device", "phone", "--silent-for", number(0)}
                           : QStringList{"--device", "phone"});
    if (!phone.started())
        return {};
    const int fd = ::open(qPrintable(phone.device()), O_RDWR | O_NOCTTY);
    termios raw{};
    if (fd < 0 || ::tcgetattr(fd, &raw) != 0)
        return {};
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    auto say = [fd](const QByteArray& b) { return ::write(fd, b.constData(), size_t(b.size())) == b.size(); };
    bool ok = say("ATE0\r") && readUntil(fd, "OK\r\n") && say("AT+CMGF=0\r") && readUntil(fd, "OK\r\n");
    const double cpu = cpuSeconds();
    QElapsedTimer t;
    t.start();
    for (int i = 0; ok && i < count; ++i)
        for (const AtSubmit& part : atSubmitsFor(kMessage, number(i), QString(), quint8(i)))
            ok = ok && say(part.command) && readUntil(fd, "> ") && say(part.pdu) &&
                 readUntil(fd, "OK\r\n", silent ? 2000 : 5000) != silent;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double used = cpuSeconds() - cpu;
    ::close(fd);
    return ok ? Run{ms, used * 1000 / ms} : Run{};
}

QString figure(double v, int decimals = 1)
{
    return v < 0 ? QStringLiteral("failed") : QString::number(v, 'f', decimals);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100;
    const Run program = programRun(count);
    const Run yardstick = yardstickRun(count);
    const Run programWait = programRun(1, true);
    const Run yardstickWait = yardstickRun(1, true);
    const bool ok = program.ms >= 0 && yardstick.ms >= 0;
    const bool waited = programWait.ms >= 0 && yardstickWait.ms >= 0;
    std::printf("%d recipients through the simulated phone\n", count);
    std::printf("  program:   %s ms, %s ms per recipient, processor %s %% of a core\n", qPrintable(figure(program.ms)),
                qPrintable(figure(ok ? program.ms / count : -1, 2)), qPrintable(figure(program.cpu * 100)));
    std::printf("  yardstick: %s ms, %s ms per recipient, processor %s %% of a core (bare client, blocking reads)\n",
                qPrintable(figure(yardstick.ms)), qPrintable(figure(ok ? yardstick.ms / count : -1, 2)),
                qPrintable(figure(yardstick.cpu * 100)));
    std::printf("  added by the program: %s ms per recipient (goal under 20)\n",
                qPrintable(figure(ok ? (program.ms - yardstick.ms) / count : -1, 2)));
    std::printf("waiting 2 s for an answer that does not come\n");
    std::printf("  program:   processor %s %% of a core (goal under 5)\n",
                qPrintable(figure(programWait.cpu * 100, 2)));
    std::printf("  yardstick: processor %s %% of a core (bare client, blocking in poll())\n",
                qPrintable(figure(yardstickWait.cpu * 100, 2)));
    return ok && waited ? 0 : 1;
}
