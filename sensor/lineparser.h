#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <optional>

namespace zelto {

// Parses one device line as read from the port, its line feed included:
// drops the last two bytes whatever they are, decodes strictly as UTF-8, and
// parses a decimal number (isDecimalNumber, a leading plus allowed; white
// space around it ignored). The conversion does not depend on the process's
// locale. Returns nothing for a failed line, including a number too large for
// a double.
std::optional<double> parseDeviceLine(QByteArrayView line);

// Cuts a byte stream into device lines (each ending with its line feed) with
// bounded memory: between feeds it keeps at most MaxLineBytes bytes of an
// unfinished line.
class LineSplitter {
public:
    static constexpr qsizetype MaxLineBytes = 4096;

    // Calls onLine(QByteArrayView lineWithLf) for every complete line in order, and
    // onOverlong() once for every line that grew past MaxLineBytes without a line feed;
    // the bytes of such a line, up to and including its line feed, are dropped.
    // A line is valid only during its onLine call.
    template <typename OnLine, typename OnOverlong>
    void feed(QByteArrayView bytes, OnLine&& onLine, OnOverlong&& onOverlong);

    // Forgets a partial line (a new connection).
    void reset()
    {
        m_tail.resize(0);
        m_dropping = false;
    }

    // Bytes of the unfinished line kept for the next feed.
    qsizetype pendingBytes() const { return m_tail.size(); }

private:
    QByteArray m_tail;       // the unfinished line; its capacity is reused
    bool m_dropping = false; // inside an overlong line, until its line feed
};

template <typename OnLine, typename OnOverlong>
void LineSplitter::feed(QByteArrayView bytes, OnLine&& onLine, OnOverlong&& onOverlong)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (m_dropping) {
            if (!lf)
                return;
            m_dropping = false;
            p = lf + 1;
            continue;
        }
        if (!lf) {
            const qsizetype n = end - p;
            if (m_tail.size() + n > MaxLineBytes) {
                m_tail.resize(0);
                m_dropping = true;
                onOverlong();
                return;
            }
            if (m_tail.capacity() < MaxLineBytes + 1)
                m_tail.reserve(MaxLineBytes + 1);
            m_tail.append(p, n);
            return;
        }
        const qsizetype content = lf - p; // bytes before the line feed
        const char* next = lf + 1;
        if (m_tail.size() + content > MaxLineBytes) {
            m_tail.resize(0);
            onOverlong();
        } else if (m_tail.isEmpty()) {
            // The whole line lies in this buffer: hand it on without copying.
            onLine(QByteArrayView(p, content + 1));
        } else {
            m_tail.append(p, content + 1);
            onLine(QByteArrayView(m_tail));
            m_tail.resize(0);
        }
        p = next;
    }
}

} // namespace zelto
