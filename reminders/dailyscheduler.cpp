#include "reminders/dailyscheduler.h"

#include "base/clock.h"
#include "base/diagnostics.h"
#include "base/timeofday.h"

#include <QDateTime>

#include <exception>

namespace zelto {

DailyScheduler::DailyScheduler(const Clock& clock)
    : m_clock(clock)
{
}

bool DailyScheduler::registerJob(const QString& timeOfDay, std::function<void()> job)
{
    return registerJob(timeOfDay, QString(), std::move(job));
}

bool DailyScheduler::registerJob(
    const QString& timeOfDay, const QString& lateUntil, std::function<void()> job)
{
    const QTime time = parseTimeOfDay(timeOfDay);
    if (!time.isValid() || !job)
        return false;
    const QTime latest = lateUntil.isEmpty() ? QTime() : parseTimeOfDay(lateUntil);
    if (!lateUntil.isEmpty() && (!latest.isValid() || latest < time))
        return false;

    const QDateTime now = m_clock.now();
    Job entry{time, latest, std::move(job), QDate()};
    // Passed before the start: without a latest time there is no telling
    // whether an earlier run showed it, so it waits for the next day.
    if (now.time() > time && (!latest.isValid() || now.time() > latest))
        entry.doneFor = now.date();
    m_jobs.push_back(std::move(entry));
    return true;
}

void DailyScheduler::runDue()
{
    for (Job& job : m_jobs) {
        // Read the clock for each job: the one before may have taken a while.
        const QDateTime now = m_clock.now();
        const QDate today = now.date();
        const bool doneToday = job.doneFor.isValid() && job.doneFor >= today;
        if (doneToday || now.time() < job.timeOfDay)
            continue;
        if (job.lateUntil.isValid() && now.time() > job.lateUntil) {
            // Too late for today.
            job.doneFor = today;
            continue;
        }

        // Marked before it runs, so a job that throws is not retried until
        // its next day.
        job.doneFor = today;
        const QString name = job.timeOfDay.toString(QStringLiteral("HH:mm:ss"));
        try {
            job.run();
        } catch (const std::exception& e) {
            errorLine(QStringLiteral("daily job at %1 failed: %2")
                          .arg(name, QString::fromLocal8Bit(e.what())));
        } catch (...) {
            errorLine(QStringLiteral("daily job at %1 failed").arg(name));
        }
    }
}

} // namespace zelto
