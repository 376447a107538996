#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace zelto {

// Why a port could not be opened.
struct PortOpenFailure {
    // The system's reason, as the participant reads it.
    QString reason;
    // This user may not open the device at all (on Debian: not a member of
    // the group dialout), as against a device that is missing or held by
    // another program.
    bool notAllowed = false;
};

// What a read from the port gave.
struct PortRead {
    enum class Outcome {
        Bytes,       // `bytes` bytes arrived
        Interrupted, // interruptRead() ended the wait
        Lost,        // the device went away (unplugged, hung up); `reason` says how
    };
    Outcome outcome = Outcome::Interrupted;
    qint64 bytes = 0;
    QString reason;
};

// The cushion's port as the system offers it: opened at 115200 baud, 8N1,
// without flow control, and read in a wait that returns what has arrived
// and that another thread can end at once. One implementation per system
// (posix/, windows/). The reading thread does everything but interruptRead().
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Called once on the reading thread before its first read.
    virtual void prepareReadingThread() = 0;
    // Opens the port at `location` (a port name as the port list shows it,
    // or a device path) and empties what its driver holds.
    virtual bool open(const QString& location, PortOpenFailure* failure) = 0;
    // Releases the port.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Waits up to `ms` for bytes; true when some arrived (or the device went away).
    virtual bool bytesArriveWithin(int ms) = 0;
    // Waits until bytes arrive and reads what is there, at most `size` bytes.
    virtual PortRead read(char* into, qint64 size) = 0;
    // Reads what is there without waiting; 0 when nothing is, or on an error.
    virtual qint64 readWaiting(char* into, qint64 size) = 0;
    // Any thread: ends a read under way on the reading thread. A request
    // that comes just before the read begins may be missed, so callers
    // repeat it until they see their request taken.
    virtual void interruptRead() = 0;
};

// This system's serial port.
std::unique_ptr<SerialDevice> createSystemSerialDevice();

} // namespace zelto
