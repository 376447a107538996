#pragma once

#include <QString>

#include <functional>

namespace zelto {

class DailyScheduler;
class Prompter;

// A daily yes/no question that may open a questionnaire. Each reminder puts
// its question through the prompter and returns at once, so an unanswered
// reminder never holds up the scheduler; the opening operation runs later, on
// the UI thread, after the answer that opens it.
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
