/*
 * Polls the daily scheduler in a loop that pauses for the interval after each poll. The mutex
 * guards the stop flag, and the condition variable lets stop() cut a pause short.
 */
#include "reminders/questionnairetimer.h"

#include "reminders/dailyscheduler.h"

namespace zelto {

QuestionnaireTimer::QuestionnaireTimer(
    DailyScheduler& scheduler, std::chrono::milliseconds interval)
    : m_scheduler(scheduler)
    , m_interval(interval)
{
}

QuestionnaireTimer::~QuestionnaireTimer()
{
    stop();
}

void QuestionnaireTimer::start()
{
    if (m_thread.isRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = false;
    }
    m_thread.start([this] { run(); });
}

void QuestionnaireTimer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool QuestionnaireTimer::isRunning() const
{
    return m_thread.isRunning();
}

void QuestionnaireTimer::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        // Unlocked while jobs run, so stop() can set the flag without first waiting for a slow job
        // to finish.
        lock.unlock();
        m_scheduler.runDue();
        ++m_polls;
        lock.lock();
        m_wake.wait_for(lock, m_interval, [this] { return m_stopping; });
    }
}

} // namespace zelto
