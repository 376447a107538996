#pragma once

#include "sensor/lineparser.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QSerialPort;

namespace zelto {

class ReadingSink;

// The port side of the sensor link, run on the link's own thread: opens the
// port, reads what arrives, splits it into lines and hands the readings to
// the sink. It waits in poll() on the port and on the link's wake-up only,
// so a line costs one wake-up, one poll and one read, and closing never waits
// for a silent device. Use it through SensorLink; its signals may be
// connected to from any thread.
class SerialReader : public QObject {
    Q_OBJECT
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
    // a USB serial adapter's 16 ms latency timer.
    static constexpr int SilenceMs = 50;

    explicit SerialReader(ReadingSink& sink);
    ~SerialReader() override;

    // The rest runs on the link's thread.
    bool open(const QString& location, const QString& recordingFile, QString* error);
    // Lines that have fully arrived are still handed on, then the port is released.
    void close();

    // The port to wait on, or -1 while none is open.
    int portHandle() const;
    // Reads and hands on what the port holds; when the device went away (or
    // poll() reported an error or a hang-up on the port and nothing is left
    // to read), releases it and starts looking for it again.
    void readPort(bool portReportedError);
    // How long until the next look for a device that went away, if any.
    std::optional<int> msUntilReopen() const;
    // Looks for a device that went away, when that is due.
    void reopenIfDue();

Q_SIGNALS:
    // The device went away (the sink was told, as of a failed line); it is
    // opened again as soon as it is back.
    void deviceLost(const QString& reason);
    void deviceBack();

private:
    bool openPort(QString* error);
    void releasePort();
    // Reads what the port holds (`untilEmpty`: until a read finds nothing);
    // false when the device went away, with the reason.
    bool drain(bool untilEmpty, QString* reason);
    void handleBytes(QByteArrayView bytes);
    void lose(const QString& reason);

    ReadingSink& m_sink;
    std::unique_ptr<QSerialPort> m_port;
    QByteArray m_buffer;
    LineSplitter m_splitter;
    std::vector<double> m_batch;
    QString m_location;
    QString m_file;
    std::optional<std::chrono::steady_clock::time_point> m_reopenAt; // while the device is away
    bool m_connected = false;     // between open() and close(), also while the device is away
    bool m_skipFirstLine = false; // the line under way may have begun before the port was opened
};

// The sensor link: the reading thread and its control from the UI thread.
class SensorLink {
public:
    explicit SensorLink(ReadingSink& sink);
    ~SensorLink();
    SensorLink(const SensorLink&) = delete;
    SensorLink& operator=(const SensorLink&) = delete;

    // Opens the port at `location` (115200 baud, 8N1, no flow control),
    // discards what it holds, and starts reading; the readings go to `sink`
    // with `recordingFile`. A device that starts sending after this returns
    // loses no line; of a device already sending, the line under way is
    // dropped (see SerialReader::SilenceMs). Returns false with the reason
    // when it cannot open.
    bool connectPort(const QString& location, const QString& recordingFile, QString* error);
    // Ends the connection: lines that have fully arrived are still handled,
    // then the port is released. It is free again when this returns.
    void disconnectPort();
    // Ends the reading thread; the link cannot be used afterwards.
    void stop();

    SerialReader* reader() const { return m_reader.get(); }

private:
    // A request from the UI thread, carried out on the reading thread.
    struct Request {
        enum class Kind { Connect, Disconnect, Stop };
        explicit Request(Kind what, QString port = {}, QString file = {})
            : kind(what)
            , location(std::move(port))
            , recordingFile(std::move(file))
        {
        }
        Kind kind;
        QString location;
        QString recordingFile;
        bool done = false;
        bool opened = false;
        QString error;
    };
    // Hands `request` to the reading thread and waits until it was carried out.
    void carryOut(Request& request);
    void run();
    bool serve(); // false once asked to stop

    std::unique_ptr<SerialReader> m_reader;
    int m_wakeFd = -1; // an eventfd: a request is waiting
    std::mutex m_mutex;
    std::condition_variable m_requestDone;
    Request* m_request = nullptr;
    bool m_stopped = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace zelto
