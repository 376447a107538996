/*
 * Picks two label changes out of all window ends and records a time for each. Standing that
 * returns to sitting before it becomes a break leaves a start without an end or a prompt.
 */
#include "monitor/breakcheck.h"

#include "base/clock.h"
#include "base/diagnostics.h"

namespace zelto {

BreakCheck::BreakCheck(BreakTimesRecord& times, const Clock& clock, std::function<void()> putPrompt)
    : m_times(times)
    , m_clock(clock)
    , m_putPrompt(std::move(putPrompt))
{
}

void BreakCheck::onWindowEnd(Behaviour previous, Behaviour next)
{
    const bool breakStart = previous == Behaviour::Sitting && next == Behaviour::Standing;
    const bool breakEnd = previous == Behaviour::Break && next == Behaviour::Sitting;
    if (!breakStart && !breakEnd)
        return;

    const QString now = timeStamp(m_clock.now());
    if (breakStart)
        m_times.recordStart(now);
    else
        m_times.recordEnd(now);
    diagnosticLine(now);
    // Prompts only after the end is recorded; an empty function is skipped, as calling it would
    // throw.
    if (breakEnd && m_putPrompt)
        m_putPrompt();
}

} // namespace zelto
