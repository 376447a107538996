#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <vector>

namespace zelto {

class Clock;

// Daily jobs at fixed local times of day, run when the scheduler is polled.
//
// - A job is due once a day at its time of day and never runs twice on one
//   calendar day.
// - A time that has already passed when the job is registered is not run that
//   day; the first run is at the next occurrence. Nothing remembers earlier
//   runs, so running passed jobs at start-up would repeat them at every start.
// - A time that passes unpolled (the computer asleep, the clock set forward,
//   a slow job) is run once, late, at the first poll
//   on the same calendar day. An occurrence whose day ended before a poll
//   came is dropped; the job waits for its next one.
// - A job with a latest time ("late until") is also run late when its time
//   passed before it was registered, at the first poll on that day; a late
//   run, at start or after an unpolled time, comes only up to that latest
//   time, after which the occurrence is passed over.
// - Setting the clock back never repeats a job that already ran today.
// - A job that throws does not stop the scheduler: the other jobs still run,
//   the failure is written on standard error, and the job is due again on the
//   next day.
// - Only local times of day are compared, so a daylight-saving gap makes a
//   job run late at the first poll after it and an overlap cannot make a job
//   run twice.
//
// Jobs are registered before the first poll; registration and polling are not
// meant to overlap.
class DailyScheduler {
public:
    explicit DailyScheduler(const Clock& clock);

    // `timeOfDay` is "HH:MM:SS" in the local clock (24 hours, two digits each).
    // Returns false, and registers nothing, for a malformed time or an empty job.
    bool registerJob(const QString& timeOfDay, std::function<void()> job);
    // The same with a latest time for late runs, "HH:MM:SS", not before
    // `timeOfDay`; empty: as registerJob above. Returns false, and registers
    // nothing, for a malformed or too early `lateUntil` as well.
    bool registerJob(const QString& timeOfDay, const QString& lateUntil, std::function<void()> job);

    // Runs, on the calling thread, every job that is due, one after another in
    // registration order, each to its end.
    void runDue();

    int jobCount() const { return static_cast<int>(m_jobs.size()); }

private:
    struct Job {
        QTime timeOfDay;
        // Invalid: a late run comes at any time of the same day.
        QTime lateUntil;
        std::function<void()> run;
        // The last calendar day on which the job ran or was passed over.
        QDate doneFor;
    };

    const Clock& m_clock;
    std::vector<Job> m_jobs;
};

} // namespace zelto
