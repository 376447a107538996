#pragma once

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace zelto {

// The interrupt signal's handler. It only writes one byte to a pipe (all a
// signal handler may safely do); InterruptWatch reads it on the UI thread.
void signal_handler(int signal, siginfo_t* info, void* context);

// Installs signal_handler for SIGINT, also where the signal was inherited as
// ignored, and ignores SIGPIPE so a closed standard output cannot end the
// program. Call once, before anything else.
void installInterruptHandler();

// Calls `onInterrupt` on the UI thread each time the interrupt signal came.
class InterruptWatch : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatch(std::function<void()> onInterrupt, QObject* parent = nullptr);

private:
    std::function<void()> m_onInterrupt;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zelto
