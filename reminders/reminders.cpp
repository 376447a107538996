#include "reminders/reminders.h"

#include "base/prompt.h"
#include "reminders/dailyscheduler.h"

#include <QString>

namespace zelto {

void CheckSOD(Prompter& prompter, const std::function<void()>& openSod)
{
    prompter.put(QStringLiteral("Goodmorning! Have you already completed today's 'Start of Work' "
                                "questionnaire?"),
        false, openSod);
}

void CheckEOW(Prompter& prompter, const std::function<void()>& openEow)
{
    // The first line ends with two spaces and the second begins with one.
    prompter.put(QStringLiteral("Hi! Is your workday almost over and would  \n"
                                " you like to fill in the 'End of Work' questionnaire?"),
        true, openEow);
}

bool registerReminders(DailyScheduler& scheduler, Prompter& prompter, std::function<void()> openSod,
    std::function<void()> openEow)
{
    if (!openSod || !openEow)
        return false;
    const bool sod = scheduler.registerJob(QStringLiteral("10:03:50"),
        [&prompter, openSod = std::move(openSod)] { CheckSOD(prompter, openSod); });
    const bool eow = scheduler.registerJob(QStringLiteral("16:30:00"),
        [&prompter, openEow = std::move(openEow)] { CheckEOW(prompter, openEow); });
    return sod && eow;
}

} // namespace zelto
