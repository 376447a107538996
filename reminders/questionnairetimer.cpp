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
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
}

void QuestionnaireTimer::stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable())
        thread.join();
}

bool QuestionnaireTimer::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable();
}

void QuestionnaireTimer::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        lock.unlock();
        m_scheduler.runDue();
        ++m_polls;
        lock.lock();
        m_wake.wait_for(lock, m_interval, [this] { return m_stopping; });
    }
}

} // namespace zelto
