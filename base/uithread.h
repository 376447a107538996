#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace zelto {

// The way background threads reach the UI thread. Widget changes are posted;
// a thread that needs an answer waits for it here, and every such wait ends
// as soon as the program begins to quit, so no thread can keep it alive.
class UiThread {
public:
    // Must be created on the UI thread.
    UiThread();
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Runs `fn` on the UI thread, after everything posted before it.
    // Dropped once shutdown() was called.
    void post(std::function<void()> fn);

    // Runs `fn` on the UI thread and waits until it has run; on the UI thread
    // itself it runs at once. Returns false when the program is quitting, in
    // which case `fn` may not have run.
    bool call(std::function<void()> fn);

    // Runs `start` on the UI thread and waits until it calls the reply it is
    // given (the reply may come later, from a signal). Returns nothing when the
    // program quits first. Must not be called on the UI thread.
    using Reply = std::function<void(bool)>;
    std::optional<bool> request(std::function<void(Reply)> start);

    // Releases every waiting thread and drops later posts and calls.
    void shutdown();
    bool isShuttingDown() const;

    bool onUiThread() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QObject> m_context;
};

} // namespace zelto
