// Prints how long the directory operations take on the largest directory the
// grid can reach (32,775 records), next to copying the same file with dd and
// conv=fsync plus a rename, the least any safe rewrite of it can cost.
// Not a test: run it by hand, `directory_benchmark [folder]`.
#include "directory/RecipientDirectory.h"
#include "directory/RecipientGrid.h"
#include "platform/Cp1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {
constexpr int kRecords = 32775;

QByteArray directoryBytes()
{
    QByteArray out;
    out.reserve(kRecords * RecipientRecord::Size);
    for (int i = 0; i < kRecords; ++i) {
        RecipientRecord r;
        // Scrambled order so that sorting has work to do.
        const int k = int((quint64(i) * 7919) % kRecords);
        r.setNumber(QStringLiteral("040%1").arg(k, 7, 10, QLatin1Char('0')));
        r.setName(QStringLiteral("Vastaanottaja %1 Äijälä").arg(k));
        r.setGroup(0, QStringLiteral("R%1").arg(k % 37));
        r.setGroup(1, k % 3 ? QStringLiteral("työ") : QString());
        r.setGroup(2, QString());
        r.marked = qint16(k % 5 == 0 ? -1 : 0);
        r.appendTo(out);
    }
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

double ddBaseline(const QString& folder)
{
    QElapsedTimer t;
    t.start();
    QProcess dd;
    dd.start(QStringLiteral("dd"), {QStringLiteral("if=") + folder + QStringLiteral("vastaan.dat"),
                                    QStringLiteral("of=") + folder + QStringLiteral("copy.$$$"),
                                    QStringLiteral("conv=fsync"), QStringLiteral("status=none")});
    dd.waitForFinished(-1);
    QFile::remove(folder + QStringLiteral("copy.dat"));
    QFile::rename(folder + QStringLiteral("copy.$$$"), folder + QStringLiteral("copy.dat"));
    return t.nsecsElapsed() / 1e6;
}

// CPU time of this process: on a busy machine wall time also counts the waits
// for a core, which say nothing about the code.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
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
    const double sort = best(3, [&] {
        writeFile(folder + QStringLiteral("vastaan.dat"), bytes);
        dir.pageTop = -1;
        QElapsedTimer t;
        t.start();
        dir.sortBy(RecipientDirectory::ByName);
        return t.nsecsElapsed() / 1e6;
    });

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

    std::printf("directory of %d records (%lld bytes) in %s\n", kRecords, qlonglong(bytes.size()),
                qPrintable(folder));
    std::printf("dd conv=fsync + rename      %9.2f ms\n", dd);
    std::printf("RewriteDirectory mode 0     %9.2f ms   ratio %.2f (limit 2)\n", rewrite, rewrite / dd);
    std::printf("SortDirectory by name       %9.2f ms   ratio %.2f (limit 4)\n", sort, sort / dd);
    std::printf("LoadPage                    %9.3f ms   (cpu %.3f ms; limit 1 ms)\n", loadPage, loadPageCpu);
    std::printf("grid through %d pages     %9.2f ms   (cpu %.2f ms; limit 1000 ms)\n", pages, scrollAll,
                scrollAllCpu);
    return 0;
}
