#include "base/uithread.h"

#include <QThread>

namespace zelto {

struct UiThread::Shared {
    std::mutex mutex;
    std::condition_variable answered;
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

bool UiThread::call(std::function<void()> fn)
{
    if (onUiThread()) {
        if (isShuttingDown())
            return false;
        fn();
        return true;
    }
    return request([fn = std::move(fn)](const Reply& reply) {
        fn();
        reply(true);
    }).has_value();
}

std::optional<bool> UiThread::request(std::function<void(Reply)> start)
{
    Q_ASSERT_X(!onUiThread(), "UiThread::request", "would wait for itself");
    struct Answer {
        bool given = false;
        bool value = false;
    };
    auto answer = std::make_shared<Answer>();
    std::weak_ptr<Shared> shared = m_shared;
    Reply reply = [answer, shared](bool value) {
        const auto s = shared.lock();
        if (!s)
            return;
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            if (answer->given)
                return;
            answer->given = true;
            answer->value = value;
        }
        s->answered.notify_all();
    };
    post([start = std::move(start), reply = std::move(reply)] { start(reply); });

    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->answered.wait(lock, [&] { return answer->given || m_shared->quitting; });
    if (!answer->given)
        return std::nullopt;
    return answer->value;
}

void UiThread::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->quitting = true;
    }
    m_shared->answered.notify_all();
}

bool UiThread::isShuttingDown() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->quitting;
}

bool UiThread::onUiThread() const
{
    return QThread::currentThread() == m_context->thread();
}

} // namespace zelto
