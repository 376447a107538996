#include "app/interrupt.h"

#include "app/processend.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <mutex>

#include <windows.h>

namespace zelto {

namespace {

// The console's control events arrive on a thread of their own, which the
// system starts for each one; they reach the UI thread through the watch
// that lives there.
std::mutex watchLock;
QPointer<QObject> watchReceiver; // guarded by watchLock
std::function<void()> onInterruptNow;
std::function<void()> onSessionEndNow;
// An interrupt that came while no watch was there (the program starting, or
// between two watches): the next watch gets it, as on POSIX systems.
bool interruptPending = false; // guarded by watchLock

// Puts everything away and ends the process with status 0: once the session
// ends (or the console closes), Windows ends the process as soon as the
// message or the control handler returns, so nothing may wait for the event
// loop.
[[noreturn]] void endWithTheSession()
{
    if (onSessionEndNow)
        onSessionEndNow();
    endProcess(0);
    ::ExitProcess(0); // not reached
}

BOOL WINAPI consoleControl(DWORD event)
{
    const bool sessionEnds
        = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    {
        std::lock_guard<std::mutex> lock(watchLock);
        if (!watchReceiver) {
            if (sessionEnds)
                return FALSE; // the system's default: the process ends
            interruptPending = true;
            return TRUE;
        }
        QMetaObject::invokeMethod(
            watchReceiver.data(),
            [sessionEnds] {
                if (sessionEnds)
                    endWithTheSession();
                else if (onInterruptNow)
                    onInterruptNow();
            },
            Qt::QueuedConnection);
    }
    if (sessionEnds) {
        // The process ends on the UI thread once everything is put away;
        // returning earlier would let the system end it before that.
        ::Sleep(INFINITE);
    }
    return TRUE;
}

} // namespace

void installInterruptHandler()
{
    // Ctrl+C is taken also where the program that started this one had it
    // ignored, which a started program inherits.
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    ::SetConsoleCtrlHandler(consoleControl, TRUE);
}

// Ctrl+C, Ctrl+Break and a closed console come through the console handler;
// logging off and shutting down come to the program's windows as
// WM_ENDSESSION. One watch at a time.
class InterruptWatch::Watcher : public QAbstractNativeEventFilter {
public:
    Watcher(std::function<void()> onInterrupt, std::function<void()> onSessionEnd)
    {
        std::lock_guard<std::mutex> lock(watchLock);
        onInterruptNow = std::move(onInterrupt);
        onSessionEndNow = onSessionEnd ? std::move(onSessionEnd) : onInterruptNow;
        watchReceiver = &m_receiver;
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (interruptPending) {
            interruptPending = false;
            QMetaObject::invokeMethod(
                &m_receiver,
                [] {
                    if (onInterruptNow)
                        onInterruptNow();
                },
                Qt::QueuedConnection);
        }
    }
    ~Watcher() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        std::lock_guard<std::mutex> lock(watchLock);
        watchReceiver = nullptr;
        onInterruptNow = nullptr;
        onSessionEndNow = nullptr;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        // Qt answers WM_QUERYENDSESSION (the session may end); once it does
        // end, this is the last chance to put the readings away.
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam)
            endWithTheSession();
        return false;
    }

private:
    QObject m_receiver;
};

InterruptWatch::InterruptWatch(
    std::function<void()> onInterrupt, std::function<void()> onSessionEnd)
    : m_watcher(std::make_unique<Watcher>(std::move(onInterrupt), std::move(onSessionEnd)))
{
}

InterruptWatch::~InterruptWatch() = default;

} // namespace zelto
