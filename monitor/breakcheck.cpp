#include "monitor/breakcheck.h"

#include "base/clock.h"
#include "base/diagnostics.h"

namespace zelto {

BreakCheck::BreakCheck(MonitoringRecord& p1, const Clock& clock, std::function<void()> putPrompt)
    : m_p1(p1)
    , m_clock(clock)
    , m_putPrompt(std::move(putPrompt))
{
    // Prompts wait for the participant, so they must never queue behind each
    // other for a free thread.
    m_prompts.setMaxThreadCount(256);
}

BreakCheck::~BreakCheck()
{
    waitForPrompts();
}

void BreakCheck::promptform(Behaviour previous, Behaviour next)
{
    const bool breakStart = previous == Behaviour::Sitting && next == Behaviour::Standing;
    const bool breakEnd = previous == Behaviour::Break && next == Behaviour::Sitting;
    if (!breakStart && !breakEnd)
        return;

    const QString now = timeStamp(m_clock.now());
    m_p1.with([&](state& s) { (breakStart ? s.startbreak : s.endbreak) = now; });
    diagnosticLine(now);
    if (breakEnd && m_putPrompt)
        m_prompts.start(m_putPrompt);
}

void BreakCheck::waitForPrompts()
{
    m_prompts.waitForDone();
}

} // namespace zelto
