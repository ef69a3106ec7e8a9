// Times the send log on large files and prints the figures next to `sort -f`
// on the same file: the peak memory and time of loading the log in a process
// of its own (as at start-up), then writing it and adding lines to it.
// Run by hand: bench_sendlog [lines ...]   (default: 1000000 and 100000)
#include "log/SendLog.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Run {
    double wallMs = 0, cpuMs = 0;
    long peakKb = 0;
};

// Runs a program with its output to `outFile` and returns its own wall time,
// CPU time and peak resident memory (of that process alone).
Run runProcess(const std::vector<std::string>& args, const std::string& outFile, bool cLocale)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!cLocale || std::strncmp(*e, "LC_ALL=", 7) != 0)
            env.emplace_back(*e);
    if (cLocale)
        env.emplace_back("LC_ALL=C");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Run r;
    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    r.wallMs = nowMs() - start;
    posix_spawn_file_actions_destroy(&actions);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    r.cpuMs = ms(u.ru_utime) + ms(u.ru_stime);
    r.peakKb = u.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s failed\n", argv[0]);
    return r;
}

// The best time of three runs; memory from the same runs (it hardly varies).
Run bestOf3(const std::vector<std::string>& args, const std::string& outFile, bool cLocale)
{
    Run best;
    for (int i = 0; i < 3; ++i) {
        const Run r = runProcess(args, outFile, cLocale);
        if (i == 0 || r.wallMs < best.wallMs)
            best.wallMs = r.wallMs;
        if (i == 0 || r.cpuMs < best.cpuMs)
            best.cpuMs = r.cpuMs;
        best.peakKb = std::max(best.peakKb, r.peakKb);
    }
    return best;
}

// Realistic lines: day-first stamps, outcome, name, number, in random order.
// Written as they are made, so this process stays small: a child's peak memory
// as the system reports it is never below that of the process that started it.
void writeLogFile(const std::string& path, int count)
{
    QRandomGenerator rng(7);
    const char* outcomes[] = {"L\xe4hetetty, ", "Hyl\xe4tty, ", "Ei kuittausta, ", "Ei yhteytt\xe4, "};
    const char* names[] = {"Matti Meik\xe4l\xe4inen", "\xc5sa Ekstr\xf6m", "liisa virtanen", "PEKKA"};
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    for (int i = 0; i < count; ++i) {
        const int day = 1 + int(rng.bounded(28)), month = 1 + int(rng.bounded(12)), year = int(rng.bounded(30));
        const int hour = int(rng.bounded(24)), minute = int(rng.bounded(60));
        const char* outcome = outcomes[rng.bounded(4)];
        const char* name = names[rng.bounded(4)];
        std::fprintf(f, "%02d.%02d.%02d %02d:%02d %s%s, 040%07d\r\n", day, month, year, hour, minute, outcome, name,
                     int(rng.bounded(10000000)));
    }
    std::fclose(f);
}

// The peak resident memory of this process, from the kernel's own count.
double peakMb()
{
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf", &kb) == 1)
                break;
        std::fclose(f);
    }
    return kb / 1024;
}

// Child process: loads the file as start-up does and prints the load's wall
// and CPU time, the line count and its own peak memory.
int loadOnly(const char* path)
{
    SendLog log;
    const double cpu0 = threadCpuMs();
    const double start = nowMs();
    log.load(QString::fromLocal8Bit(path));
    std::printf("%f %f %d %f\n", nowMs() - start, threadCpuMs() - cpu0, log.count(), peakMb());
    return 0;
}

// Child process: loads the file, then times writing it and adding lines.
int saveAndInsert(const char* path)
{
    SendLog log;
    log.load(QString::fromLocal8Bit(path));
    QElapsedTimer t;
    double cpu0 = threadCpuMs();
    t.start();
    log.save(QString::fromLocal8Bit(path) + QStringLiteral(".written"));
    const double saveMs = t.nsecsElapsed() / 1e6;
    const double saveCpuMs = threadCpuMs() - cpu0;
    QFile::remove(QString::fromLocal8Bit(path) + QStringLiteral(".written"));

    // Each insert is timed by the wall clock and by the thread's CPU time; on a
    // busy machine the wall clock's worst case mostly shows preemption.
    const int adds = 1000;
    std::vector<double> wallMs, cpuMs;
    for (int i = 0; i < adds; ++i) {
        const QString line = QStringLiteral("%1.12.26 09:%2 L\u00e4hetetty, Uusi, 0401234567")
                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        const double c = threadCpuMs();
        t.restart();
        log.insertLine(line);
        wallMs.push_back(t.nsecsElapsed() / 1e6);
        cpuMs.push_back(threadCpuMs() - c);
    }
    std::sort(wallMs.begin(), wallMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("save                   %8.1f ms wall %8.1f ms CPU\n", saveMs, saveCpuMs);
    std::printf("add one line           %8.3f ms median, %.3f ms 99th percentile, %.3f ms worst of %d (wall)\n",
                wallMs[adds / 2], wallMs[adds * 99 / 100], wallMs.back(), adds);
    std::printf("                       %8.3f ms median, %.3f ms 99th percentile, %.3f ms worst (thread CPU)\n",
                cpuMs[adds / 2], cpuMs[adds * 99 / 100], cpuMs.back());
    return 0;
}

std::string readAll(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

void benchmark(const std::string& self, int count)
{
    TempDir d;
    const std::string file = d.file("loki.txt").toStdString();
    const std::string out = d.file("out.txt").toStdString();
    writeLogFile(file, count);

    const Run sortC = bestOf3({"sort", "-f", file}, out, true);
    const Run sortLocale = bestOf3({"sort", "-f", file}, out, false);
    const Run load = bestOf3({self, "--load", file}, out, false);
    double loadMs = 0, loadCpuMs = 0, ownPeak = 0;
    int loaded = -1;
    if (std::sscanf(readAll(out).c_str(), "%lf %lf %d %lf", &loadMs, &loadCpuMs, &loaded, &ownPeak) != 4)
        loaded = -1;

    std::printf("\n%d lines, %lld bytes\n", count, qlonglong(QFile(QString::fromStdString(file)).size()));
    std::printf("LC_ALL=C sort -f       %8.1f ms wall %8.1f ms CPU %8.1f MB peak\n", sortC.wallMs, sortC.cpuMs,
                sortC.peakKb / 1024.0);
    std::printf("sort -f (this locale)  %8.1f ms wall %8.1f ms CPU %8.1f MB peak\n", sortLocale.wallMs,
                sortLocale.cpuMs, sortLocale.peakKb / 1024.0);
    std::printf("process loading it     %8.1f ms wall %8.1f ms CPU %8.1f MB peak  (%d lines)\n", load.wallMs,
                load.cpuMs, load.peakKb / 1024.0, loaded);
    std::printf("  the load itself      %8.1f ms wall %8.1f ms CPU %8.1f MB peak (last run, its own count)\n", loadMs,
                loadCpuMs, ownPeak);
    const long sortPeak = std::max(sortC.peakKb, sortLocale.peakKb);
    std::printf("  peak memory / sort -f's:          %5.2f (limit 2)\n", double(load.peakKb) / sortPeak);
    std::printf("  process time / LC_ALL=C sort -f:  %5.2f wall, %5.2f CPU (limit 1.5)\n", load.wallMs / sortC.wallMs,
                load.cpuMs / sortC.cpuMs);
    std::fflush(stdout);
    runProcess({self, "--save-and-insert", file}, out, false);
    std::printf("%s", readAll(out).c_str());
}
} // namespace

int main(int argc, char** argv)
{
    // This process starts every measured one and stays small itself (no
    // application object, no log in memory), since a child's reported peak
    // memory also counts the memory of the process that started it.
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
        return loadOnly(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--save-and-insert") == 0)
        return saveAndInsert(argv[2]);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1000000, 100000};
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        std::fprintf(stderr, "cannot find this program\n");
        return 1;
    }
    for (int count : counts)
        benchmark(self, count);
    return 0;
}
