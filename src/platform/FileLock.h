#pragma once
#include <QString>

// An exclusive advisory lock (flock) on a lock file, held for the life of the
// object. Programs that share a file take the same lock around their read and
// replace of it, so that neither loses what the other wrote in between. The
// lock file is made when missing (owner only) and left in place; it holds
// nothing. A lock that cannot be taken (a folder that cannot be written) is
// logged, and locked() is false.
class FileLock {
public:
    // Waits until the lock is free; the holders keep it only for one read and
    // rewrite of a file.
    explicit FileLock(const QString& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
