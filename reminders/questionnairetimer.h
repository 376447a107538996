#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zelto {

class DailyScheduler;

// The scheduler task: one background thread that runs the due daily jobs and
// then sleeps for a second, until stopped. The jobs run on this thread and
// reach widgets only through the UI-thread bridge.
//
// A job waiting for an answer holds the thread. UiThread::shutdown() releases
// such a wait, so the application shuts the bridge down first and then calls
// stop(), which wakes the sleep and joins.
class QuestionnaireTimer {
public:
    explicit QuestionnaireTimer(
        DailyScheduler& scheduler, std::chrono::milliseconds interval = std::chrono::seconds(1));
    ~QuestionnaireTimer(); // stops
    QuestionnaireTimer(const QuestionnaireTimer&) = delete;
    QuestionnaireTimer& operator=(const QuestionnaireTimer&) = delete;

    // Starts the thread; the first poll is at once. Does nothing when running.
    void start();
    // Wakes the thread, waits for the running job (if any) to end, and joins.
    // Must not be called from a job.
    void stop();
    bool isRunning() const;

    // Polls completed so far.
    std::uint64_t polls() const { return m_polls.load(); }

private:
    void run();

    DailyScheduler& m_scheduler;
    const std::chrono::milliseconds m_interval;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::atomic<std::uint64_t> m_polls{0};
};

} // namespace zelto
