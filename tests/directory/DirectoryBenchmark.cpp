// Prints how long the directory operations take on the largest directory the
// grid can reach (32,775 records), next to a shell copying the same file with
// dd and conv=fsync and renaming the copy with mv, about the least any safe
// rewrite of it can cost.
// Not a test: run it by hand, `directory_benchmark [folder]`.
#include "directory/RecipientDirectory.h"
#include "directory/RecipientGrid.h"
#include "platform/Cp1252.h"
#include "support/DirectoryRecords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int kRecords = 32775;

QByteArray directoryBytes()
{
    QByteArray out;
    out.reserve(kRecords * 102);
    for (int i = 0; i < kRecords; ++i) {
        // Scrambled order so that sorting has work to do.
        const int k = int((quint64(i) * 7919) % kRecords);
        out += testdata::record(QStringLiteral("040%1").arg(k, 7, 10, QLatin1Char('0')),
                                QStringLiteral("Vastaanottaja %1 Äijälä").arg(k), QStringLiteral("R%1").arg(k % 37),
                                k % 3 ? QStringLiteral("työ") : QString(), {}, qint16(k % 5 == 0 ? -1 : 0));
    }
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The yardstick: a shell copies the file with dd, syncing it, and renames the
// copy over another file, each a process of its own, as one would by hand.
double ddBaseline(const QString& folder)
{
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sh.setProcessEnvironment(env);
    sh.setWorkingDirectory(folder);
    ::sync(); // nothing earlier left for this run to write
    QElapsedTimer t;
    t.start();
    sh.start(QStringLiteral("sh"),
             {QStringLiteral("-c"),
              QStringLiteral("dd if=vastaan.dat of=copy.tmp conv=fsync status=none && mv -f copy.tmp copy.dat")});
    sh.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (sh.exitStatus() != QProcess::NormalExit || sh.exitCode() != 0)
        std::fprintf(stderr, "dd failed: %s\n", sh.readAllStandardError().constData());
    return ms;
}

// CPU time of this process: on a busy machine wall time also counts the waits
// for a core, which say nothing about the code.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The part of it spent outside the system (not writing or syncing the file).
double userMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec * 1e3 + u.ru_utime.tv_usec / 1e3;
}

template <typename F> double best(int runs, F f)
{
    double b = 1e18;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, f());
    return b;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = (argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path()) + QLatin1Char('/');
    const QByteArray bytes = directoryBytes();
    writeFile(folder + QStringLiteral("vastaan.dat"), bytes);

    const double dd = best(5, [&] { return ddBaseline(folder); });

    RecipientDirectory dir(folder);
    const double rewrite = best(5, [&] {
        dir.LoadPage(100);
        QElapsedTimer t;
        t.start();
        dir.RewriteDirectory(RecipientDirectory::FlushAndCompact);
        return t.nsecsElapsed() / 1e6;
    });
    struct Order {
        const char* name;
        RecipientDirectory::SortLayout layout;
        double ms = 0, cpu = 0, user = 0;
    };
    Order orders[] = {{"name", RecipientDirectory::ByName},
                      {"number", RecipientDirectory::ByNumber},
                      {"group", RecipientDirectory::ByGroup}};
    for (Order& o : orders) {
        o.ms = o.cpu = o.user = 1e18;
        for (int run = 0; run < 5; ++run) {
            writeFile(folder + QStringLiteral("vastaan.dat"), bytes);
            dir.pageTop = -1;
            ::sync();
            const double cpu0 = cpuMs();
            const double user0 = userMs();
            QElapsedTimer t;
            t.start();
            if (!dir.sortBy(o.layout))
                std::fprintf(stderr, "sort by %s failed\n", o.name);
            o.ms = std::min(o.ms, t.nsecsElapsed() / 1e6);
            o.cpu = std::min(o.cpu, cpuMs() - cpu0);
            o.user = std::min(o.user, userMs() - user0);
        }
    }

    writeFile(folder + QStringLiteral("vastaan.dat"), bytes);
    dir.pageTop = -1;
    dir.LoadPage(0);
    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    int loads = 0;
    for (int v = 1; v <= RecipientDirectory::MaxScrollValue; v += 97, ++loads)
        dir.LoadPage(v);
    const double loadPage = t.nsecsElapsed() / 1e6 / loads;
    const double loadPageCpu = (cpuMs() - cpu) / loads;

    QWidget frame;
    auto& grid = *new RecipientGrid(&frame);
    grid.startUp(folder);
    t.restart();
    cpu = cpuMs();
    int pages = 0;
    for (int v = 0; v <= grid.VScroll1()->maximum(); v += RecipientDirectory::PageRows, ++pages)
        grid.VScroll1()->setValue(v);
    const double scrollAll = t.nsecsElapsed() / 1e6;
    const double scrollAllCpu = cpuMs() - cpu;

    std::printf("directory of %d records (%lld bytes) in %s\n", kRecords, qlonglong(bytes.size()), qPrintable(folder));
    std::printf("sh: dd conv=fsync; mv       %9.2f ms   (best of 5, LC_ALL=C)\n", dd);
    std::printf("RewriteDirectory mode 0     %9.2f ms   ratio %.2f (limit 2)\n", rewrite, rewrite / dd);
    for (const Order& o : orders)
        std::printf("SortDirectory by %-10s %9.2f ms   ratio %.2f (limit 2)   cpu %.2f ms, of it user %.2f ms\n",
                    o.name, o.ms, o.ms / dd, o.cpu, o.user);
    std::printf("LoadPage                    %9.3f ms   (cpu %.3f ms; limit 1 ms)\n", loadPage, loadPageCpu);
    std::printf("grid through %d pages     %9.2f ms   (cpu %.2f ms; limit 1000 ms)\n", pages, scrollAll, scrollAllCpu);
    return 0;
}
