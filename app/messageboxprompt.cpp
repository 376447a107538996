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
        QObject::connect(box, &QDialog::finished, box, [box, reply] {
            reply(box->clickedButton() == box->button(QMessageBox::Yes));
        });
        // A box destroyed unanswered goes with its main window, that is with
        // the program's end: the asking thread is left to UiThread::shutdown(),
        // which releases it as quitting. Replying No here instead would open
        // the Start of Work questionnaire while the program ends.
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
