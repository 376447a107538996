#pragma once

#include <QString>

#include <functional>

namespace zelto {

class DailyScheduler;
class Prompter;

// The two daily reminders of the workday questionnaires. Each puts its
// question through the prompter and returns at once, so an unanswered
// reminder never holds up the scheduler; the opening operation runs later, on
// the UI thread, after the answer that opens it.

// The reminders' questions. The first line of the End of Work question ends
// with two spaces and the second begins with one.
inline const QString StartOfWorkQuestion = QStringLiteral(
    "Goodmorning! Have you already completed today's 'Start of Work' questionnaire?");
inline const QString EndOfWorkQuestion
    = QStringLiteral("Hi! Is your workday almost over and would  \n"
                     " you like to fill in the 'End of Work' questionnaire?");

// Start of Work: asks whether today's questionnaire is already done, so No
// opens it (quitting opens nothing).
void remindStartOfWork(Prompter& prompter, std::function<void()> openSod);

// End of Work: asks whether the participant would like to fill it in, so Yes
// opens it.
void remindEndOfWork(Prompter& prompter, std::function<void()> openEow);

// Registers remindStartOfWork at 10:03:50 and then remindEndOfWork at 16:30:00. The prompter
// must outlive the scheduler's polling. Returns false if either was refused
// (an empty opening operation registers nothing).
bool registerReminders(DailyScheduler& scheduler, Prompter& prompter, std::function<void()> openSod,
    std::function<void()> openEow);

// A daily yes/no question that may open a questionnaire.
struct Reminder {
    // Local time of day, "HH:MM:SS".
    QString time;
    QString question;
    // Which answer opens: Yes when true, No when false. Quitting opens nothing.
    bool opensOnYes = true;
    // Runs later, on the UI thread, after the answer that opens.
    std::function<void()> open;
    // Asked at the reminder's time, before any box: true means no box today.
    // Empty: always asked.
    std::function<bool()> skip;
};

// Puts the reminder's question through the prompter, unless `skip` says no
// box today, and returns at once.
void remind(Prompter& prompter, const Reminder& reminder);

// Registers the reminder at its time. The prompter must outlive the
// scheduler's polling. Returns false, and registers nothing, for a malformed
// time or an empty opening operation.
bool registerReminder(DailyScheduler& scheduler, Prompter& prompter, Reminder reminder);

} // namespace zelto
