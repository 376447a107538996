#pragma once

#include "monitor/monitoringrecord.h"

#include <QString>
#include <QThreadPool>

#include <functional>

namespace zelto {

class Clock;

// The break check: turns the classifier's label changes into break times and
// asks the participant about a break once it has ended.
class BreakCheck {
public:
    // `putPrompt` puts the break prompt and waits for the answer. Each prompt
    // runs on a task of its own, so an unanswered prompt holds up neither the
    // readings nor a later prompt.
    BreakCheck(MonitoringRecord& p1, const Clock& clock, std::function<void()> putPrompt);
    ~BreakCheck();

    // The check for one window end, with the window's previous and new label:
    // "sitting" then "standing" records the start of a possible break,
    // "break" then "sitting" records its end and puts the prompt. Any thread.
    void promptform(Behaviour previous, Behaviour next);

    // Waits until every prompt task has ended; they end at once when the
    // program quits, since unanswered prompts then count as No.
    void waitForPrompts();

private:
    MonitoringRecord& m_p1;
    const Clock& m_clock;
    std::function<void()> m_putPrompt;
    QThreadPool m_prompts;
};

// The break prompt's question.
inline const QString breakQuestion = QStringLiteral("Hi, did you just take a break?");

} // namespace zelto
