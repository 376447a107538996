#include "base/uithread.h"

namespace zelto {

struct UiThread::Shared {
    std::mutex mutex;
    bool quitting = false;
};

UiThread::UiThread()
    : m_shared(std::make_shared<Shared>())
    , m_context(std::make_unique<QObject>())
{
}

UiThread::~UiThread()
{
    shutdown();
}

void UiThread::post(std::function<void()> fn)
{
    // Posting under the lock means nothing is posted once shutdown() returned.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->quitting)
        return;
    // Checked again when it runs: nothing posted runs once quitting began,
    // even if the event loop turns once more.
    QMetaObject::invokeMethod(
        m_context.get(),
        [shared = m_shared, fn = std::move(fn)] {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                if (shared->quitting)
                    return;
            }
            fn();
        },
        Qt::QueuedConnection);
}

void UiThread::shutdown()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->quitting = true;
}

bool UiThread::isShuttingDown() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->quitting;
}

} // namespace zelto
