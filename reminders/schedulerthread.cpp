/*
 * Runs due daily jobs on a worker thread, polling at once and then after each pause, until stop()
 * sets the flag shared under the mutex.
 */
#include "reminders/schedulerthread.h"

#include "reminders/dailyscheduler.h"

namespace zelto {

SchedulerThread::SchedulerThread(DailyScheduler& scheduler, std::chrono::milliseconds interval)
    : m_scheduler(scheduler)
    , m_interval(interval)
{
}

SchedulerThread::~SchedulerThread()
{
    stop();
}

void SchedulerThread::start()
{
    if (m_thread.isRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before the thread starts: run() tests it first, so a restart after stop() would
        // otherwise end without a poll.
        m_stopping = false;
    }
    m_thread.start([this] { run(); });
}

void SchedulerThread::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool SchedulerThread::isRunning() const
{
    return m_thread.isRunning();
}

void SchedulerThread::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        lock.unlock();
        m_scheduler.runDue();
        ++m_polls;
        lock.lock();
        // The pause counts from the end of the jobs: with a 1 s interval, a 3 s job puts polls
        // about 4 s apart.
        m_wake.wait_for(lock, m_interval, [this] { return m_stopping; });
    }
}

} // namespace zelto
