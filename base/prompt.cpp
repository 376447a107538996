/*
 * Runs the whole flow as callbacks on the UI thread, so the box count and the deferred switch-off
 * need no lock. Each answer takes back the count its own question added, in whatever order the
 * answers come.
 */
#include "base/prompt.h"

#include "base/uithread.h"

namespace zelto {

Prompter::Prompter(UiThread& ui, YesNoPrompt& prompt, StayOnTop& window)
    : m_ui(ui)
    , m_prompt(prompt)
    , m_window(window)
{
}

void Prompter::put(const QString& message, bool opensOn, std::function<void()> open)
{
    m_ui.post([this, message, opensOn, open = std::move(open)] {
        ++m_openBoxes;
        m_window.setStayOnTop(true);
        m_prompt.ask(message, [this, opensOn, open](bool yes) {
            --m_openBoxes;
            if (m_ui.isShuttingDown())
                return;
            const bool opens = yes == opensOn;
            if (m_openBoxes > 0) {
                // Another box still waits: the main window stays on top
                // until that one is answered too.
                m_switchOffDeferred = m_switchOffDeferred || opens;
            } else {
                // With two boxes open, a first answer that opens sets the flag; a second that does
                // not still switches stay-on-top off here.
                if (opens || m_switchOffDeferred)
                    m_window.setStayOnTop(false);
                m_switchOffDeferred = false;
            }
            if (opens)
                open();
        });
    });
}

} // namespace zelto
