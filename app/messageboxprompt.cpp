#include "app/messageboxprompt.h"

#include "app/uithread.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWindow>

namespace zelto {

MessageBoxPrompt::MessageBoxPrompt(UiThread& ui, QWidget* mainWindow)
    : m_ui(ui)
    , m_window(mainWindow) {}

bool MessageBoxPrompt::ask(const QString& message) {
    const std::optional<bool> answer = m_ui.request([this, message](const UiThread::Reply& reply) {
        if (m_ui.isShuttingDown()) {
            reply(false); // queued before the program began to quit
            return;
        }
        auto* box = new QMessageBox(QMessageBox::Question, promptTitle, message,
                                    QMessageBox::Yes | QMessageBox::No, m_window.data());
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Only an answer replies. A box destroyed unanswered goes with the main
        // window at the program's end; UiThread::shutdown() then releases its
        // thread as quitting, where a No would open Start of Work while ending.
        QObject::connect(box, &QDialog::finished, box, [box, reply] {
            reply(box->clickedButton() == box->button(QMessageBox::Yes));
        });
        // open(), not exec(): exec() would nest the boxes' event loops, and the
        // first box's thread would wait for the second box's answer.
        box->open();
    });
    return answer.value_or(false);
}

WindowStayOnTop::WindowStayOnTop(QWidget* mainWindow)
    : m_window(mainWindow) {}

void WindowStayOnTop::setStayOnTop(bool on) {
    m_on = on;
    if (!m_window)
        return;
    // winId() creates the native window when the main window was never shown.
    // setWindowFlag() would re-create it instead, and hide it.
    m_window->winId();
    if (QWindow* handle = m_window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

} // namespace zelto
