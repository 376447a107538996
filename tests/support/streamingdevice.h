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

    // With `count`, it stops after that many lines.
    explicit StreamingDevice(
        zelto::sim::PseudoTerminal& terminal, int first = First, int count = -1)
        : m_next(first)
        , m_end(count < 0 ? -1 : first + count)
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
    // Whether it sent all of its `count` lines.
    bool done() const { return m_next == m_end; }

private:
    void run(zelto::sim::PseudoTerminal& terminal)
    {
        while (!m_stop && m_next != m_end) {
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
    const int m_end;
    std::thread m_thread;
};
