#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace zelto {

// The way background threads reach the UI thread: widget changes, questions
// and questionnaire openings are posted and run there in the order posted.
// Once the program begins to quit nothing posted runs any more, so no
// background thread can act on windows that are going away.
class UiThread {
public:
    // Must be created on the UI thread.
    UiThread();
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Runs `fn` on the UI thread, after everything posted before it. Any
    // thread. Dropped once shutdown() was called.
    void post(std::function<void()> fn);

    // Drops what is still posted and every later post.
    void shutdown();
    bool isShuttingDown() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QObject> m_context;
};

} // namespace zelto
