#include "reminders/schedulertimer.h"

#include "reminders/dailyscheduler.h"

namespace zelto {

SchedulerTimer::SchedulerTimer(DailyScheduler& scheduler, std::chrono::milliseconds interval)
    : m_scheduler(scheduler)
{
    m_timer.setInterval(interval);
    // Late by a few milliseconds is fine; waking the processor early is not needed.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SchedulerTimer::poll);
}

void SchedulerTimer::start()
{
    if (m_timer.isActive())
        return;
    m_timer.start();
    QTimer::singleShot(0, this, [this] {
        if (m_timer.isActive())
            poll();
    });
}

void SchedulerTimer::stop()
{
    m_timer.stop();
}

void SchedulerTimer::poll()
{
    m_scheduler.runDue();
    ++m_polls;
}

} // namespace zelto
