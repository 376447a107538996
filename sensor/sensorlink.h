#pragma once

#include "base/workerthread.h"
#include "base/workqueue.h"
#include "sensor/lineparser.h"
#include "sensor/serialdevice.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zelto {

class ReadingSink;

// What the reading thread tells about the device besides its readings. Both
// run on the reading thread; the owner posts them on to the UI thread.
struct LinkEvents {
    // The device went away (the sink was told, as of a failed line); it is
    // opened again as soon as it is back.
    std::function<void(const QString& reason)> deviceLost;
    std::function<void()> deviceBack;
};

// The port side of the sensor link, run on the link's reading thread: opens
// the port, reads what arrives, splits it into lines and hands the readings
// to the sink. Use it through SensorLink.
class SerialReader {
public:
    // How often a device that went away is looked for again.
    static constexpr int ReopenIntervalMs = 1000;
    // How much is read from the driver at a time; the reader never stops
    // draining the port, because a serial driver drops what it cannot hold.
    static constexpr qint64 PortBufferBytes = 64 * 1024;
    // After opening and emptying the port, the reader watches it this long:
    // when it stays silent, the next byte starts a line; when bytes come,
    // the device was in the middle of a line and everything up to its first
    // line feed is dropped. Longer than any pause inside one line, including
    // a USB serial adapter's 16 ms latency timer. Connect waits for this
    // watch, so it holds the UI thread this long and the port's opening.
    static constexpr int SilenceMs = 50;

    SerialReader(ReadingSink& sink, LinkEvents events, std::unique_ptr<SerialDevice> device);
    ~SerialReader();
    SerialReader(const SerialReader&) = delete;
    SerialReader& operator=(const SerialReader&) = delete;

    bool open(const QString& location, PortOpenFailure* failure);
    // Lines that have fully arrived are still handed on, then the port is released.
    void close();

    // A port is open to read (not while a device that went away is looked for).
    bool hasPort() const { return m_device->isOpen(); }
    // Waits in one read until bytes arrive and hands on the lines they
    // complete. Returns early when the wait is interrupted. When the device
    // went away (the read fails, or a terminal that was hung up reads as
    // empty), releases the port and starts looking for it again.
    void readPort();
    // How long until the next look for a device that went away, if any.
    std::optional<int> msUntilReopen() const;
    // Looks for a device that went away, when that is due.
    void reopenIfDue();

    // The port; interruptRead() may be called from any thread.
    SerialDevice& device() { return *m_device; }

private:
    bool openPort(PortOpenFailure* failure);
    void releasePort();
    // Reads what the port holds without waiting for more.
    void drainWaitingLines();
    void handleBytes(QByteArrayView bytes);
    void lose(const QString& reason);

    ReadingSink& m_sink;
    LinkEvents m_events;
    std::unique_ptr<SerialDevice> m_device;
    QByteArray m_buffer;
    LineSplitter m_splitter;
    std::vector<double> m_batch;
    QString m_location;
    std::optional<std::chrono::steady_clock::time_point> m_reopenAt; // while the device is away
    bool m_connected = false;     // between open() and close(), also while the device is away
    bool m_skipFirstLine = false; // the line under way began before the port was opened
};

// The sensor link: the reading thread, a WorkerThread job that waits for the
// cushion in a plain blocking read of the port, so a line costs one wake-up
// and one system call, and closing never waits for a silent device. Connect,
// Disconnect and stop are requests from the UI thread, carried out on the
// reading thread; a request interrupts the read (SerialDevice::interruptRead:
// on POSIX the signal SIGURG, which the program uses for nothing else). The
// UI thread waits only for the port to open (with its silence watch,
// SerialReader::SilenceMs) or close, never for the device.
class SensorLink {
public:
    explicit SensorLink(ReadingSink& sink, LinkEvents events = {},
        std::unique_ptr<SerialDevice> device = createSystemSerialDevice());
    ~SensorLink(); // stops
    SensorLink(const SensorLink&) = delete;
    SensorLink& operator=(const SensorLink&) = delete;

    // Starts the reading thread; does nothing when started.
    void start();
    // Opens the port at `location` (115200 baud, 8N1, no flow control),
    // discards what it holds, tells the sink that a connection started and
    // reads. A device that starts sending after this returns loses no line;
    // of a device already sending, the line under way is dropped (see
    // SerialReader::SilenceMs). Returns false with the reason when it cannot
    // open, or when the reading thread is not running; `notAllowed` tells
    // whether this user may not open the device at all.
    bool connectPort(const QString& location, QString* error, bool* notAllowed = nullptr);
    // Ends the connection: lines that have fully arrived are still handed on,
    // then the port is released. It is free again when this returns.
    void disconnectPort();
    // Ends the reading thread and joins it; the link cannot be used afterwards.
    void stop();

    // Times the reading thread woke from its wait so far: once per arrival
    // of bytes, request or look for a lost device. Any thread.
    std::uint64_t wakeUps() const { return m_wakeUps.load(); }

private:
    struct Outcome {
        bool opened = false;
        PortOpenFailure failure;
    };
    // A request from the UI thread, carried out on the reading thread.
    struct Request {
        enum class Kind { Connect, Disconnect, Stop };
        Kind kind = Kind::Disconnect;
        QString location;
        std::promise<Outcome> done;
    };
    // Hands a request to the reading thread and waits until it was carried out.
    Outcome carryOut(Request::Kind kind, const QString& location = {});
    void run();
    bool serve(std::vector<std::unique_ptr<Request>>& requests); // false once asked to stop

    SerialReader m_reader;
    WorkQueue<std::unique_ptr<Request>> m_requests;
    std::mutex m_stateMutex;
    bool m_stopped = false; // no request is taken any more
    // The hand-shake between a request and the blocking read: the reading
    // thread says it is about to read, then looks for requests; a requester
    // says a request waits, then interrupts the read if one is under way.
    // Either the reader sees the request or the requester sees the read.
    std::atomic<int> m_requestsWaiting{0};
    std::atomic<bool> m_reading{false};
    std::atomic<std::uint64_t> m_wakeUps{0};
    WorkerThread m_thread{"sensor link"};
};

} // namespace zelto
