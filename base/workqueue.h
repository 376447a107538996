#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace zelto {

// A queue between threads that keeps the order of what is pushed, for one
// consumer thread. The consumer takes everything waiting at once, so a burst
// costs one wake-up. A push wakes the consumer only while it waits in take():
// a consumer that paces itself with waitForClose() lets items gather meanwhile
// without being woken for each.
template <typename T> class WorkQueue {
public:
    void push(T item)
    {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(std::move(item));
            wake = m_takerWaiting;
        }
        if (wake)
            m_ready.notify_one();
    }

    // Moves everything waiting into `out` (appending), waiting until there is
    // something or the queue is closed, or at most `timeout` when given.
    // Returns false once the queue is closed; items pushed before close() are
    // still handed out first.
    bool take(std::vector<T>& out, std::optional<std::chrono::milliseconds> timeout = {})
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto ready = [this] { return !m_items.empty() || m_closed; };
        m_takerWaiting = true;
        if (timeout)
            m_ready.wait_for(lock, *timeout, ready);
        else
            m_ready.wait(lock, ready);
        m_takerWaiting = false;
        if (out.empty())
            out.swap(m_items);
        else
            out.insert(out.end(), std::make_move_iterator(m_items.begin()),
                std::make_move_iterator(m_items.end()));
        m_items.clear();
        return !m_closed || !out.empty();
    }

    // Waits until the queue is closed or `timeout` has passed; what is pushed
    // meanwhile waits for the next take().
    void waitForClose(std::chrono::steady_clock::duration timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait_for(lock, timeout, [this] { return m_closed; });
    }

    void close()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<T> m_items;
    bool m_takerWaiting = false;
    bool m_closed = false;
};

} // namespace zelto
