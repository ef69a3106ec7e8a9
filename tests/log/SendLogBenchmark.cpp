// Times the send log on a large file and prints the figures next to the time
// `sort -f` takes on the same file. Run by hand: bench_sendlog [lines]
#include "log/SendLog.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// CPU time (user + system) of the finished child processes.
double childrenCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    TempDir d;
    const QString path = d.file("loki.txt");

    // Realistic lines: day-first stamps, outcome, name, number, in random order.
    QRandomGenerator rng(7);
    const char* outcomes[] = {"L\xe4hetetty, ", "Hyl\xe4tty, ", "Ei kuittausta, ", "Ei yhteytt\xe4, "};
    const char* names[] = {"Matti Meik\xe4l\xe4inen", "\xc5sa Ekstr\xf6m", "liisa virtanen", "PEKKA"};
    QByteArray content;
    for (int i = 0; i < count; ++i) {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%02d.%02d.%02d %02d:%02d ", 1 + int(rng.bounded(28)),
                      1 + int(rng.bounded(12)), int(rng.bounded(30)), int(rng.bounded(24)), int(rng.bounded(60)));
        content += stamp;
        content += outcomes[rng.bounded(4)];
        content += names[rng.bounded(4)];
        char number[64];
        std::snprintf(number, sizeof number, ", 040%07d\r\n", int(rng.bounded(10000000)));
        content += number;
    }
    d.write("loki.txt", content);

    // Wall clock and CPU time both: on a busy machine the CPU time is the
    // steadier figure.
    QElapsedTimer t;
    const double sortCpu0 = childrenCpuMs();
    t.start();
    QProcess sort;
    sort.setStandardOutputFile(d.file("sorted.txt"));
    sort.start(QStringLiteral("sort"), {QStringLiteral("-f"), path});
    sort.waitForFinished(-1);
    const double sortMs = t.nsecsElapsed() / 1e6;
    const double sortCpuMs = childrenCpuMs() - sortCpu0;

    SendLog log;
    double cpu0 = threadCpuMs();
    t.restart();
    log.load(path);
    const double loadMs = t.nsecsElapsed() / 1e6;
    const double loadCpuMs = threadCpuMs() - cpu0;

    cpu0 = threadCpuMs();
    t.restart();
    log.save(d.file("written.txt"));
    const double saveMs = t.nsecsElapsed() / 1e6;
    const double saveCpuMs = threadCpuMs() - cpu0;

    // Each insert is timed by the wall clock and by the thread's CPU time; on a
    // busy machine the wall clock's worst case mostly shows preemption.
    const int adds = 1000;
    std::vector<double> wallMs, cpuMs;
    for (int i = 0; i < adds; ++i) {
        const QString line = QStringLiteral("%1.12.26 09:%2 L\u00e4hetetty, Uusi, 0401234567")
                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        const double cpu0 = threadCpuMs();
        t.restart();
        log.insertLine(line);
        wallMs.push_back(t.nsecsElapsed() / 1e6);
        cpuMs.push_back(threadCpuMs() - cpu0);
    }
    std::sort(wallMs.begin(), wallMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());

    std::printf("lines: %d\n", count);
    std::printf("sort -f:          %8.2f ms wall, %8.2f ms CPU\n", sortMs, sortCpuMs);
    std::printf("load (sorted):    %8.2f ms wall, %8.2f ms CPU  (%.2f x / %.2f x sort -f)\n", loadMs, loadCpuMs,
                loadMs / sortMs, loadCpuMs / sortCpuMs);
    std::printf("save:             %8.2f ms wall, %8.2f ms CPU  (%.2f x / %.2f x sort -f)\n", saveMs, saveCpuMs,
                saveMs / sortMs, saveCpuMs / sortCpuMs);
    std::printf("add one line:     %8.3f ms median, %.3f ms 99th percentile, %.3f ms worst of %d (wall)\n",
                wallMs[adds / 2], wallMs[adds * 99 / 100], wallMs.back(), adds);
    std::printf("                  %8.3f ms median, %.3f ms 99th percentile, %.3f ms worst of %d (thread CPU)\n",
                cpuMs[adds / 2], cpuMs[adds * 99 / 100], cpuMs.back(), adds);
    return 0;
}
