/*
 * Wraps a reminder in a daily job that puts its question when due.
 */
#include "reminders/reminders.h"

#include "base/prompt.h"
#include "reminders/dailyscheduler.h"

#include <QString>

namespace zelto {

void remind(Prompter& prompter, const Reminder& reminder)
{
    if (reminder.skip && reminder.skip())
        return;
    prompter.put(reminder.question, reminder.opensOnYes, reminder.open);
}

bool registerReminder(DailyScheduler& scheduler, Prompter& prompter, Reminder reminder)
{
    if (!reminder.open)
        return false;
    // Copied first, because the call's arguments have no fixed order and the lambda's move could
    // empty reminder.time before it is read.
    const QString time = reminder.time;
    return scheduler.registerJob(
        time, [&prompter, reminder = std::move(reminder)] { remind(prompter, reminder); });
}

} // namespace zelto
