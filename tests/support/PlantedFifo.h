#pragma once
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A FIFO planted at a file's name. Code that opens it for reading or writes
// through it would block for good; should that happen, after `seconds` the
// FIFO is opened and closed again and again from a thread of its own, which
// lets a blocked open or read return. The test then fails on rescued() rather
// than hanging.
class PlantedFifo {
public:
    explicit PlantedFifo(const QString& path, int seconds = 5)
        : m_path(QFile::encodeName(path)), m_made(::mkfifo(m_path.constData(), 0600) == 0)
    {
        m_watch = std::thread([this, seconds] {
            std::unique_lock lock(m_mutex);
            if (m_stop.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stopping; }))
                return;
            m_rescued = true;
            while (!m_stop.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stopping; })) {
                const int fd = ::open(m_path.constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
    }
    ~PlantedFifo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_all();
        m_watch.join();
    }
    PlantedFifo(const PlantedFifo&) = delete;
    PlantedFifo& operator=(const PlantedFifo&) = delete;

    bool made() const { return m_made; }
    bool rescued() const { return m_rescued; }
    // Still a FIFO: nothing replaced it.
    bool stillThere() const
    {
        struct stat st {};
        return ::lstat(m_path.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    QByteArray m_path;
    bool m_made;
    std::atomic<bool> m_rescued{false};
    bool m_stopping = false;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    std::thread m_watch;
};
