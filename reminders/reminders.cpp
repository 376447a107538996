#include "reminders/reminders.h"

#include "base/prompt.h"
#include "reminders/dailyscheduler.h"

#include <QString>

namespace zelto {

void remindStartOfWork(Prompter& prompter, std::function<void()> openSod)
{
    prompter.put(StartOfWorkQuestion, false, std::move(openSod));
}

void remindEndOfWork(Prompter& prompter, std::function<void()> openEow)
{
    prompter.put(EndOfWorkQuestion, true, std::move(openEow));
}

bool registerReminders(DailyScheduler& scheduler, Prompter& prompter, std::function<void()> openSod,
    std::function<void()> openEow)
{
    if (!openSod || !openEow)
        return false;
    const bool sod = scheduler.registerJob(QStringLiteral("10:03:50"),
        [&prompter, openSod = std::move(openSod)] { remindStartOfWork(prompter, openSod); });
    const bool eow = scheduler.registerJob(QStringLiteral("16:30:00"),
        [&prompter, openEow = std::move(openEow)] { remindEndOfWork(prompter, openEow); });
    return sod && eow;
}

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
    const QString time = reminder.time;
    return scheduler.registerJob(
        time, [&prompter, reminder = std::move(reminder)] { remind(prompter, reminder); });
}

} // namespace zelto
