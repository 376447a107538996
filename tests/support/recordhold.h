#pragma once

#include "monitor/monitoringrecord.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// Holds the monitoring record's guard, and with it the classifier, from its
// construction until release(), so a test can pile readings up behind it and
// see in which order they come out. Header only: tests that use it link the
// monitor library anyway, the others need not.
class RecordHold {
public:
    explicit RecordHold(zelto::MonitoringRecord& record)
        : m_thread([this, &record] {
            record.with([this](zelto::MonitoringState&) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_holding = true;
                m_cv.notify_all();
                m_cv.wait(lock, [this] { return m_released; });
                return 0;
            });
        })
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_holding; });
    }
    ~RecordHold() { release(); }
    RecordHold(const RecordHold&) = delete;
    RecordHold& operator=(const RecordHold&) = delete;

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_holding = false;
    bool m_released = false;
    std::thread m_thread;
};
