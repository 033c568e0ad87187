// A pipe (FIFO) made where the program expects a file, watched while it lives: a reader that opened it
// and waits for a writer (as a plain open() or a read waits) is set free after a deadline, by opening
// the other end and closing it, so the test that caught the program waiting fails instead of hanging.
// A program that never waits on the pipe never meets the deadline, and the watchdog is gone before it.
#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class PipeWatchdog {
public:
    // Makes the pipe at the path, given as the system names it (bytes that need not be UTF-8).
    explicit PipeWatchdog(const QByteArray& nativePath)
        : m_path(nativePath)
        , m_made(::mkfifo(nativePath.constData(), 0600) == 0)
        , m_watcher([this] { watch(); }) {}
    explicit PipeWatchdog(const QString& path)
        : PipeWatchdog(QFile::encodeName(path)) {}
    ~PipeWatchdog() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_watcher.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // The pipe was made.
    bool made() const { return m_made; }
    // Somebody waited on the pipe past the deadline and had to be set free.
    bool freedAReader() const { return m_freed; }

    static constexpr std::chrono::seconds kDeadline{20};

private:
    void watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, kDeadline, [this] { return m_done; }))
            return;
        // From now on, every reader that comes is let go at once, as often as it comes back.
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; })) {
            // Opening the writing end without waiting succeeds only while a reader has the pipe open.
            const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                m_freed = true;
                ::close(writer);
            }
        }
    }

    QByteArray m_path;
    bool m_made;
    std::atomic<bool> m_freed{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watcher;
};
