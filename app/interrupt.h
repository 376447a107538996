#pragma once

#include <functional>
#include <memory>

namespace zelto {

// Installs the handler of the interrupt: Ctrl+C in the terminal or console
// the program was started from (on POSIX the signal SIGINT, also where it
// was inherited as ignored; SIGPIPE is ignored too, so a closed standard
// output cannot end the program). Call once, before anything else. The
// handler only hands the interrupt on; InterruptWatch acts on it.
void installInterruptHandler();

// While it lives, calls `onInterrupt` on the UI thread each time the
// interrupt came. The end of the session (logging off, shutting down, the
// console window closed on Windows) calls `onSessionEnd` instead, where the
// system has one: the system ends the process when it returns, so it must
// have put everything away by then, and the process ends with status 0.
// Without `onSessionEnd`, `onInterrupt` serves for both. Create it on the
// UI thread, once the application object exists.
class InterruptWatch {
public:
    explicit InterruptWatch(
        std::function<void()> onInterrupt, std::function<void()> onSessionEnd = {});
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    class Watcher; // one per system

private:
    std::unique_ptr<Watcher> m_watcher;
};

} // namespace zelto
