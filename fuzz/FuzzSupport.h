/*
 * Gives each fuzz target one scratch folder per process, whole-file write and read helpers, and a
 * check macro that prints the file, line and condition and then aborts, so the fuzzer keeps the
 * input as a crash. writeWholeFile aborts rather than leave a short file behind, while
 * readWholeFile gives an empty array when the file cannot be opened.
 */
#pragma once
// Helpers shared by the fuzz targets.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A folder for the files a target writes, in memory where the machine has one.
inline QString fuzzFolder()
{
    // Static, so the folder is made on the first call and reused by every later run in the
    // process; QTemporaryDir fills in the XXXXXX with a unique suffix.
    static QTemporaryDir dir(
        QDir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("lumora-fuzz-XXXXXX")));
    // The trailing slash lets callers append a bare file name.
    return dir.path() + QLatin1Char('/');
}

inline void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        abort();
}

inline QByteArray readWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            fprintf(stderr, "check failed at %s:%d: %s\n", __FILE__, __LINE__, #cond);                                 \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (0)
