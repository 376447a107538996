#include "base/prompt.h"

#include "base/uithread.h"

namespace zelto {

Prompter::Prompter(UiThread& ui, YesNoPrompt& prompt, StayOnTop& window)
    : m_ui(ui)
    , m_prompt(prompt)
    , m_window(window)
{
}

bool Prompter::put(const QString& message, bool opensOn, const std::function<void()>& open)
{
    m_ui.call([this] { m_window.setStayOnTop(true); });
    const bool yes = m_prompt.ask(message);
    if (yes == opensOn && !m_ui.isShuttingDown()) {
        m_ui.call([this, open] {
            m_window.setStayOnTop(false);
            open();
        });
    }
    return yes;
}

} // namespace zelto
