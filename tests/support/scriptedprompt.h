#pragma once

#include "base/prompt.h"

#include <QStringList>

#include <condition_variable>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <vector>

// Steps of a prompt flow in the order they happened, from any thread.
class EventLog {
public:
    void add(const QString& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries << entry;
    }
    QStringList entries() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_entries;
};

// A yes/no prompt that answers from a script (No once the script is used up)
// and records every message asked. Blocking, each ask() waits until the test
// releases it. Safe to use from any thread.
class ScriptedPrompt final : public zelto::YesNoPrompt {
public:
    explicit ScriptedPrompt(EventLog* log = nullptr)
        : m_log(log)
    {
    }
    ~ScriptedPrompt() override { setBlocking(false); }

    void script(std::initializer_list<bool> answers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.insert(m_answers.end(), answers);
    }

    // Turning blocking off releases every waiting ask().
    void setBlocking(bool on)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_blocking = on;
        }
        m_changed.notify_all();
    }
    // Lets `count` waiting (or later) asks go on, in the order they came.
    void release(int count = 1)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_releases += count;
        }
        m_changed.notify_all();
    }

    QStringList asked() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }
    int waiting() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_waiting;
    }

    bool ask(const QString& message) override
    {
        if (m_log)
            m_log->add(QStringLiteral("ask: ") + message);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_asked << message;
        ++m_waiting;
        m_changed.wait(lock, [this] { return !m_blocking || m_releases > 0; });
        --m_waiting;
        if (m_blocking)
            --m_releases;
        if (m_answers.empty())
            return false;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    EventLog* m_log;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<bool> m_answers;
    QStringList m_asked;
    bool m_blocking = false;
    int m_releases = 0;
    int m_waiting = 0;
};

// Records each switch of the main window's stay-on-top attribute.
class FakeStayOnTop final : public zelto::StayOnTop {
public:
    explicit FakeStayOnTop(EventLog* log = nullptr)
        : m_log(log)
    {
    }

    void setStayOnTop(bool on) override
    {
        if (m_log)
            m_log->add(on ? QStringLiteral("stay-on-top on") : QStringLiteral("stay-on-top off"));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(on);
        m_on = on;
    }
    std::vector<bool> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    bool isOn() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_on;
    }

private:
    EventLog* m_log;
    mutable std::mutex m_mutex;
    std::vector<bool> m_calls;
    bool m_on = false;
};
