#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>

namespace zelto {

class DailyScheduler;

// Drives the daily scheduler from the UI thread: a timer that polls
// DailyScheduler::runDue once per interval, so the reminders need no thread
// of their own. The scheduler compares its clock (base/clock.h) with the
// jobs' times at each poll, so a clock set forward or a computer waking from
// sleep runs a passed job at the next poll. The jobs run on the UI thread and
// return at once: each only puts a question (Prompter::put).
class SchedulerTimer : public QObject {
    Q_OBJECT
public:
    explicit SchedulerTimer(
        DailyScheduler& scheduler, std::chrono::milliseconds interval = std::chrono::seconds(1));

    // Starts polling; the first poll comes as soon as the event loop runs.
    // Does nothing when running.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // Polls completed so far.
    std::uint64_t polls() const { return m_polls; }

private:
    void poll();

    DailyScheduler& m_scheduler;
    QTimer m_timer;
    std::uint64_t m_polls = 0;
};

} // namespace zelto
