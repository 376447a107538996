/*
 * Turns a Reminder into a daily scheduler job that puts its question through the prompter.
 */
#include "reminders/reminders.h"

#include "base/prompt.h"
#include "reminders/dailyscheduler.h"

#include <QString>

namespace zelto {

void remind(Prompter& prompter, const Reminder& reminder)
{
    if (reminder.putToday && reminder.putToday())
        return;
    if (reminder.skip && reminder.skip()) {
        prompter.skipped(reminder.logAs);
        return;
    }
    prompter.put(reminder.question, reminder.opensOnYes, reminder.open, reminder.logAs);
}

bool registerReminder(DailyScheduler& scheduler, Prompter& prompter, Reminder reminder)
{
    // registerJob could not notice this, since the lambda handed to it is never empty.
    if (!reminder.open)
        return false;
    // Copied first: registerJob takes both by reference, while the capture moves from `reminder`.
    const QString time = reminder.time;
    const QString lateUntil = reminder.lateUntil;
    return scheduler.registerJob(time, lateUntil,
        [&prompter, reminder = std::move(reminder)] { remind(prompter, reminder); });
}

} // namespace zelto
