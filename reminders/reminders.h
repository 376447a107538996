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
    // (The members below have "= {}" so that a brace-listed Reminder may end
    // before them.)
    // How the prompt log names the question (its questionnaire's code), and
    // a skipped one; empty: not logged.
    QString logAs = {};
    // "HH:MM:SS", not before `time`: a time that passed before the program
    // started or while it did not poll is still put, once, up to then.
    // Empty: a time passed before the start waits for the next day.
    QString lateUntil = {};
    // Asked first at the reminder's time: true means the question was put
    // today already, in an earlier run, so it is not put again and nothing
    // is logged. Empty: never.
    std::function<bool()> putToday = {};
};

// Puts the reminder's question through the prompter, unless `putToday` says
// it was put today already or `skip` says no box today (which the prompter
// logs as skipped), and returns at once.
void remind(Prompter& prompter, const Reminder& reminder);

// Registers the reminder at its time. The prompter must outlive the
// scheduler's polling. Returns false, and registers nothing, for a malformed
// time or latest time, a latest time before the time, or an empty opening
// operation.
bool registerReminder(DailyScheduler& scheduler, Prompter& prompter, Reminder reminder);

} // namespace zelto
