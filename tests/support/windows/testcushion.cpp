/*
 * Stands in for a serial cushion within one process, with no port or driver. A TestCushion
 * registers a line under a fresh location and appends bytes to it; a CushionDevice opened at that
 * location takes them off again. Both sides meet in one static table, whose mutex guards the bytes
 * and whose condition wakes waiting readers. Locations without the prefix go to the system's
 * serial device instead. A device must be open before the test writes, since opening drops
 * whatever is pending.
 */
#include "testcushion.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// Every cushion of the process, by location ("cushion-1", ...): what was
// written and not read yet, and whether it was closed. One lock and one
// condition for all of them and for the devices' interrupts.
struct Lines {
    std::mutex mutex;
    std::condition_variable changed;
    struct Line {
        QByteArray pending;
        bool closed = false;
    };
    // Entries are not erased, and a std::map keeps references to its elements valid on insertion,
    // so read can hold its Line across a wait while other cushions are made.
    std::map<QString, Line> byLocation;
    int made = 0;
};

Lines& lines()
{
    static Lines all;
    return all;
}

const QString Prefix = QStringLiteral("cushion-");

// Opens the test cushions by their locations, anything else as the
// program's own serial port would.
class CushionDevice final : public zelto::SerialDevice {
public:
    CushionDevice()
        : m_system(zelto::createSystemSerialDevice())
    {
    }

    void prepareReadingThread() override { m_system->prepareReadingThread(); }

    bool open(const QString& location, zelto::PortOpenFailure* failure) override
    {
        // Must come before the lock below: close takes the same mutex, which is not recursive.
        close();
        if (!location.startsWith(Prefix)) {
            m_onSystem = m_system->open(location, failure);
            return m_onSystem;
        }
        Lines& all = lines();
        std::lock_guard<std::mutex> lock(all.mutex);
        const auto line = all.byLocation.find(location);
        if (line == all.byLocation.end() || line->second.closed) {
            if (failure)
                *failure = {QStringLiteral("there is no such port"), false};
            return false;
        }
        line->second.pending.clear(); // opening empties what the driver holds
        m_location = location;
        return true;
    }

    void close() override
    {
        if (m_onSystem)
            m_system->close();
        m_onSystem = false;
        std::lock_guard<std::mutex> lock(lines().mutex);
        m_location.clear();
    }

    bool isOpen() const override
    {
        if (m_onSystem)
            return m_system->isOpen();
        std::lock_guard<std::mutex> lock(lines().mutex);
        return !m_location.isEmpty();
    }

    bool bytesArriveWithin(int ms) override
    {
        if (m_onSystem)
            return m_system->bytesArriveWithin(ms);
        Lines& all = lines();
        std::unique_lock<std::mutex> lock(all.mutex);
        // A closed line counts as an arrival too, so a caller goes on to read and learns of the
        // loss without sitting out the time.
        return all.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            const Lines::Line& line = all.byLocation[m_location];
            return !line.pending.isEmpty() || line.closed;
        });
    }

    zelto::PortRead read(char* into, qint64 size) override
    {
        if (m_onSystem)
            return m_system->read(into, size);
        Lines& all = lines();
        std::unique_lock<std::mutex> lock(all.mutex);
        Lines::Line& line = all.byLocation[m_location];
        // The order of the checks after this wait matters. An interrupt wins over pending bytes,
        // which stay for the next read. Pending bytes win over a closed line: after a write of 3
        // bytes and a close, one read with enough room returns the 3 bytes and the next returns
        // Lost.
        all.changed.wait(
            lock, [&] { return !line.pending.isEmpty() || line.closed || m_interrupted; });
        if (m_interrupted) {
            m_interrupted = false;
            return {zelto::PortRead::Outcome::Interrupted, 0, {}};
        }
        if (line.pending.isEmpty())
            return {zelto::PortRead::Outcome::Lost, 0, QStringLiteral("the device hung up")};
        return {zelto::PortRead::Outcome::Bytes, take(line, into, size), {}};
    }

    qint64 readWaiting(char* into, qint64 size) override
    {
        if (m_onSystem)
            return m_system->readWaiting(into, size);
        std::lock_guard<std::mutex> lock(lines().mutex);
        return take(lines().byLocation[m_location], into, size);
    }

    void interruptRead() override
    {
        // The flag is set under the lock so that a reader between its check and its wait cannot
        // miss it. If no read is waiting, the flag stays set and ends the next read of a test
        // cushion.
        m_system->interruptRead();
        Lines& all = lines();
        {
            std::lock_guard<std::mutex> lock(all.mutex);
            m_interrupted = true;
        }
        all.changed.notify_all();
    }

private:
    // The caller holds the lines' lock. With 5 bytes pending and a size of 2, it copies 2 and
    // leaves 3 for the next call.
    static qint64 take(Lines::Line& line, char* into, qint64 size)
    {
        const qint64 n = std::min<qint64>(size, line.pending.size());
        std::memcpy(into, line.pending.constData(), size_t(n));
        line.pending.remove(0, n);
        return n;
    }

    std::unique_ptr<zelto::SerialDevice> m_system;
    bool m_onSystem = false;
    QString m_location;         // guarded by the lines' lock
    bool m_interrupted = false; // guarded by the lines' lock
};

} // namespace

class TestCushion::Line {
public:
    QString location;
};

TestCushion::TestCushion()
    : m_line(std::make_unique<Line>())
{
    Lines& all = lines();
    std::lock_guard<std::mutex> lock(all.mutex);
    // The counter only grows, so a location is not used twice in a process, even after its cushion
    // is gone.
    m_line->location = Prefix + QString::number(++all.made);
    all.byLocation[m_line->location];
}

TestCushion::~TestCushion()
{
    close();
}

bool TestCushion::isOpen() const
{
    std::lock_guard<std::mutex> lock(lines().mutex);
    return !lines().byLocation[m_line->location].closed;
}

QString TestCushion::location() const
{
    return m_line->location;
}

// Succeeds whether or not a device has the line open. The second argument is ignored, as nothing
// here blocks for longer than the lock.
bool TestCushion::write(const QByteArray& bytes, int)
{
    Lines& all = lines();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        Lines::Line& line = all.byLocation[m_line->location];
        if (line.closed)
            return false;
        line.pending += bytes;
    }
    // All waiters are woken because lines share the condition; a single wake-up could go to a
    // reader of another line.
    all.changed.notify_all();
    return true;
}

void TestCushion::close()
{
    Lines& all = lines();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        all.byLocation[m_line->location].closed = true;
    }
    all.changed.notify_all();
}

// The device is not bound to this cushion; the location later passed to open decides which line it
// reads.
std::function<std::unique_ptr<zelto::SerialDevice>()> TestCushion::programDevice()
{
    return [] { return std::make_unique<CushionDevice>(); };
}

zelto::sim::PseudoTerminal& TestCushion::terminal()
{
    qFatal("a pseudo-terminal is a POSIX test's stand-in");
}
