#pragma once

#include "tools/sim/pseudoterminal.h"

#include <QByteArray>

#include <atomic>
#include <thread>
#include <unistd.h>

// A device that streams all the time, as the cushion does: lines
// "1000000\r\n", "1000001\r\n", ... each sent in two writes, the way a UART
// hands bytes over. A line is never cut by the sender itself.
class StreamingDevice {
public:
    static constexpr int First = 1000000;

    explicit StreamingDevice(zelto::sim::PseudoTerminal& terminal, int first = First)
        : m_next(first)
        , m_thread([this, &terminal] { run(terminal); })
    {
    }
    ~StreamingDevice() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The value of the next line to be sent.
    int next() const { return m_next; }

private:
    void run(zelto::sim::PseudoTerminal& terminal)
    {
        while (!m_stop) {
            const QByteArray line = QByteArray::number(m_next.load()) + "\r\n";
            if (!send(terminal, line.left(3)) || !send(terminal, line.mid(3)))
                return;
            ++m_next;
        }
    }
    // Writes all of `bytes` unless stopped; false when stopped or failed.
    bool send(zelto::sim::PseudoTerminal& terminal, QByteArray bytes)
    {
        while (!bytes.isEmpty()) {
            const qsizetype n = terminal.writeSome(bytes);
            if (n < 0)
                return false;
            bytes.remove(0, n);
            if (n == 0) {
                if (m_stop)
                    return false;
                ::usleep(200);
            }
        }
        return true;
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_next;
    std::thread m_thread;
};
