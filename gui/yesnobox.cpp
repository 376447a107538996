#include "gui/yesnobox.h"

#include "gui/screenfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWindow>

namespace zelto {

MainWindowInputBlock::MainWindowInputBlock(QWidget* mainWindow)
    : m_window(mainWindow)
{
}

void MainWindowInputBlock::hold(QObject* holder)
{
    if (m_holders++ == 0)
        qApp->installEventFilter(this);
    QObject::connect(holder, &QObject::destroyed, this, [this] {
        if (--m_holders == 0)
            qApp->removeEventFilter(this);
    });
}

bool MainWindowInputBlock::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && m_window && widget->window() == m_window;
    }
    default:
        return false;
    }
}

MessageBoxPrompt::MessageBoxPrompt(QWidget* mainWindow)
    : m_window(mainWindow)
    , m_block(mainWindow)
{
}

void MessageBoxPrompt::ask(const QString& message, Answered answered)
{
    auto* box = new QMessageBox(QMessageBox::Question, YesNoBoxTexts::title(), message,
        QMessageBox::Yes | QMessageBox::No, m_window.data());
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Only an answer replies: a box destroyed unanswered goes with the main
    // window at the program's end, where a No would open Start of Work.
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)] {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    // Modal to the main window alone. Qt's window modality would also block
    // every window that belongs to the main window: the open questionnaire
    // and each older box, which could then only be answered newest first.
    // So the box is shown without modality, and the block keeps input away
    // from the main window itself while it is open. Shown, not exec()'d:
    // exec() would nest the boxes' event loops.
    m_block.hold(box);
    box->setWindowModality(Qt::NonModal);
    // A participant at work in another program keeps the keyboard there: a
    // box that took it would be answered by their next Return, and what they
    // type would not reach their program. The box comes up on top without
    // the keyboard and waits for a click, or for the participant to switch
    // to it. In the tool's own windows the box takes the keyboard at once.
    const bool inTheTool = QApplication::activeWindow() != nullptr;
    box->setAttribute(Qt::WA_ShowWithoutActivating, !inTheTool);
    box->show();
    // The box centres itself over the main window; near a screen's edge or
    // on a small screen it is kept inside the free area.
    fitOnScreen(box, box->size(), m_window.data());
    box->raise();
    if (inTheTool)
        box->activateWindow();
}

WindowStayOnTop::WindowStayOnTop(QWidget* mainWindow)
    : m_window(mainWindow)
{
}

void WindowStayOnTop::setStayOnTop(bool on)
{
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
