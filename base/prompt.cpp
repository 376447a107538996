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
        m_window.setStayOnTop(true);
        m_prompt.ask(message, [this, opensOn, open](bool yes) {
            if (yes != opensOn || m_ui.isShuttingDown())
                return;
            m_window.setStayOnTop(false);
            open();
        });
    });
}

} // namespace zelto
