#include "app/interrupt.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zelto {

namespace {

int wakePipe[2] = {-1, -1};

// All a signal handler may safely do: one byte to a pipe, which the watch
// reads on the UI thread.
void interruptSignalHandler(int, siginfo_t*, void*)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void installInterruptHandler()
{
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    struct sigaction action { };
    action.sa_sigaction = interruptSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

// The session's end reaches a POSIX program as a signal to end (SIGTERM,
// SIGHUP), which ends it as before; only the interrupt is watched.
class InterruptWatch::Watcher {
public:
    explicit Watcher(std::function<void()> onInterrupt)
    {
        if (wakePipe[0] < 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
            [onInterrupt = std::move(onInterrupt)] {
                char buffer[64];
                while (::read(wakePipe[0], buffer, sizeof buffer) > 0) { }
                onInterrupt();
            });
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt, std::function<void()>)
    : m_watcher(std::make_unique<Watcher>(std::move(onInterrupt)))
{
}

InterruptWatch::~InterruptWatch() = default;

} // namespace zelto
