#pragma once

#include "base/prompt.h"

#include <QObject>
#include <QStringList>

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
// and records every message asked. Unless held, each question is answered
// as soon as the event loop turns, as a box answered at once would be; while
// held, questions wait until the test releases them, in the order they came.
// Held and never released, it is a box the participant leaves open.
// ask() runs on the UI thread; the inspection calls are safe from any thread.
class ScriptedPrompt final : public zelto::YesNoPrompt {
public:
    explicit ScriptedPrompt(EventLog* log = nullptr)
        : m_log(log)
    {
    }

    void script(std::initializer_list<bool> answers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.insert(m_answers.end(), answers);
    }

    // Turning holding off answers every waiting question.
    void setBlocking(bool on)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_blocking = on;
        }
        if (!on)
            answerWaiting(-1);
    }
    // Answers the `count` oldest waiting questions (UI thread).
    void release(int count = 1) { answerWaiting(count); }
    // Answers the newest waiting question (UI thread).
    void releaseNewest()
    {
        Answered answered;
        bool answer = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_waiting.empty())
                return;
            answered = std::move(m_waiting.back());
            m_waiting.pop_back();
            answer = nextAnswer();
        }
        answered(answer);
    }

    QStringList asked() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }
    // Questions asked and not answered yet.
    int waiting() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_waiting.size());
    }

    void ask(const QString& message, Answered answered) override
    {
        if (m_log)
            m_log->add(QStringLiteral("ask: ") + message);
        bool blocking;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asked << message;
            m_waiting.push_back(std::move(answered));
            blocking = m_blocking;
        }
        if (!blocking)
            QMetaObject::invokeMethod(
                &m_context, [this] { answerWaiting(1); }, Qt::QueuedConnection);
    }

private:
    // Answers up to `count` waiting questions, oldest first; -1 for all.
    void answerWaiting(int count)
    {
        while (count != 0) {
            Answered answered;
            bool answer = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_waiting.empty())
                    return;
                answered = std::move(m_waiting.front());
                m_waiting.pop_front();
                answer = nextAnswer();
            }
            answered(answer);
            if (count > 0)
                --count;
        }
    }

    // The next scripted answer, No once the script is used up; under m_mutex.
    bool nextAnswer()
    {
        if (m_answers.empty())
            return false;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    EventLog* m_log;
    QObject m_context; // delivers the answers on the thread that made the prompt
    mutable std::mutex m_mutex;
    std::deque<bool> m_answers;
    std::deque<Answered> m_waiting;
    QStringList m_asked;
    bool m_blocking = false;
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
