#pragma once

#include "monitor/monitoringrecord.h"

#include <QString>

#include <functional>

namespace zelto {

class Clock;

// The break check: turns the classifier's label changes into break times and
// asks the participant about a break once it has ended.
class BreakCheck {
public:
    // `putPrompt` puts the break prompt. It must not wait for the answer:
    // it runs on the recording thread, which must go on with the readings.
    BreakCheck(MonitoringRecord& record, const Clock& clock, std::function<void()> putPrompt);

    // The check for one window end, with the window's previous and new label:
    // "sitting" then "standing" records the start of a possible break,
    // "break" then "sitting" records its end and puts the prompt. Any thread.
    void onWindowEnd(Behaviour previous, Behaviour next);

private:
    MonitoringRecord& m_record;
    const Clock& m_clock;
    std::function<void()> m_putPrompt;
};

} // namespace zelto
