#pragma once

#include <functional>

namespace zelto {

class DailyScheduler;
class Prompter;

// The two daily reminders of the workday questionnaires. Each puts its
// question through the prompter and returns at once, so an unanswered
// reminder never holds up the scheduler; the opening operation runs later, on
// the UI thread, after the answer that opens it.

// Start of Work: asks whether today's questionnaire is already done, so No
// opens it (quitting opens nothing).
void CheckSOD(Prompter& prompter, const std::function<void()>& openSod);

// End of Work: asks whether the participant would like to fill it in, so Yes
// opens it.
void CheckEOW(Prompter& prompter, const std::function<void()>& openEow);

// Registers CheckSOD at 10:03:50 and then CheckEOW at 16:30:00. The prompter
// must outlive the scheduler's polling. Returns false if either was refused
// (an empty opening operation registers nothing).
bool registerReminders(DailyScheduler& scheduler, Prompter& prompter, std::function<void()> openSod,
    std::function<void()> openEow);

} // namespace zelto
