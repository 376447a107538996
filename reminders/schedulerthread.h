#pragma once

#include "base/workerthread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zelto {

class DailyScheduler;

// The scheduler task: one background thread that runs the due daily jobs and
// then sleeps for a second, until stopped. The jobs run on this thread and
// reach widgets only through the UI-thread bridge; none waits for an answer.
class SchedulerThread {
public:
    explicit SchedulerThread(
        DailyScheduler& scheduler, std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~SchedulerThread(); // stops
    SchedulerThread(const SchedulerThread&) = delete;
    SchedulerThread& operator=(const SchedulerThread&) = delete;

    // Starts the thread (UI thread); the first poll is at once. Does nothing when running.
    void start();
    // Wakes the thread, waits for the running job (if any) to end, and joins.
    // Must not be called from a job; start() and stop() come from one thread.
    void stop();
    bool isRunning() const;

    // Polls completed so far.
    std::uint64_t polls() const { return m_polls.load(); }

private:
    void run();

    DailyScheduler& m_scheduler;
    const std::chrono::milliseconds m_interval;
    WorkerThread m_thread{"scheduler"};
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::atomic<std::uint64_t> m_polls{0};
};

} // namespace zelto
