/*
 * Shows each question on the UI thread and, once it is answered, logs it, settles stay-on-top and
 * runs the opener, in that order. The state shared by the open boxes needs no lock, since posted
 * code and answers run on that one thread. What is still unanswered stays in a map until
 * logOpenQuestions() writes it out and finishes the log.
 */
#include "base/prompt.h"

#include "base/clock.h"
#include "base/promptlog.h"
#include "base/uithread.h"

namespace zelto {

Prompter::Prompter(UiThread& ui, YesNoPrompt& prompt, StayOnTop& window)
    : m_ui(ui)
    , m_prompt(prompt)
    , m_window(window)
{
}

void Prompter::put(
    const QString& message, bool opensOn, std::function<void()> open, const QString& logAs)
{
    m_ui.post([this, message, opensOn, open = std::move(open), logAs] {
        ++m_openBoxes;
        const int question = m_nextQuestion++;
        if (m_log && !logAs.isEmpty())
            m_open.emplace(question, OpenQuestion{m_log->clock().now(), logAs});
        m_window.setStayOnTop(true);
        m_prompt.ask(message, [this, opensOn, open, question](bool yes) {
            // Counted down first, so that below the count means the other boxes.
            --m_openBoxes;
            // An answer that comes while the program quits changes nothing:
            // the question stays open and is logged so at the end.
            if (m_ui.isShuttingDown())
                return;
            if (const auto logged = m_open.find(question); logged != m_open.end()) {
                m_log->add(logged->second.shown, logged->second.logAs,
                    yes ? PromptAnswer::Yes : PromptAnswer::No, m_log->clock().now());
                m_open.erase(logged);
            }
            const bool opens = yes == opensOn;
            if (m_openBoxes > 0) {
                // Another box still waits: the main window stays on top
                // until that one is answered too.
                m_switchOffDeferred = m_switchOffDeferred || opens;
            } else {
                // Two boxes, both opening on Yes: Yes to the first leaves the count at 1 and
                // defers; No to the second reaches 0 and still switches off.
                if (opens || m_switchOffDeferred)
                    m_window.setStayOnTop(false);
                m_switchOffDeferred = false;
            }
            if (opens)
                open();
        });
    });
}

void Prompter::skipped(const QString& logAs)
{
    if (!m_log || logAs.isEmpty())
        return;
    // One reading serves as both times, so a skipped row's two stamps agree.
    const QDateTime now = m_log->clock().now();
    m_log->add(now, logAs, PromptAnswer::Skipped, now);
}

void Prompter::logOpenQuestions()
{
    if (!m_log)
        return;
    for (const auto& [question, open] : m_open)
        m_log->add(open.shown, open.logAs, PromptAnswer::Open);
    m_open.clear();
    m_log->finish();
}

} // namespace zelto
