#include "reminders/reminders.h"

#include "base/prompt.h"
#include "reminders/dailyscheduler.h"

#include <QCoreApplication>
#include <QString>

namespace zelto {

namespace {

// A built-in question in the interface's language (questionnaire/builtintexts.cpp
// lists it for the translations).
QString shownQuestion(const QString& question)
{
    return QCoreApplication::translate("BuiltInStudy", question.toUtf8().constData());
}

} // namespace

void remindStartOfWork(Prompter& prompter, std::function<void()> openSod)
{
    prompter.put(shownQuestion(StartOfWorkQuestion), false, std::move(openSod));
}

void remindEndOfWork(Prompter& prompter, std::function<void()> openEow)
{
    prompter.put(shownQuestion(EndOfWorkQuestion), true, std::move(openEow));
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

} // namespace zelto
