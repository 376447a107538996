#pragma once

#include "sensor/lineparser.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QThread>

#include <vector>

class QTimer;

namespace zelto {

class ReadingSink;

// Reads the cushion's lines on the link's own thread, event-driven, so that
// closing never waits for a silent device. Use it through SensorLink.
class SerialReader : public QObject {
    Q_OBJECT
public:
    // How often a device that went away is looked for again.
    static constexpr int ReopenIntervalMs = 1000;
    // How much the port reads from the driver at a time; the reader never
    // stops draining it, because a serial driver drops what it cannot hold.
    static constexpr qint64 PortBufferBytes = 64 * 1024;
    // After opening and emptying the port, the reader watches it this long:
    // when it stays silent, the next byte starts a line; when bytes come,
    // the device was in the middle of a line and everything up to its first
    // line feed is dropped. Longer than any pause inside one line, including
    // a USB serial adapter's 16 ms latency timer.
    static constexpr int SilenceMs = 50;

    explicit SerialReader(ReadingSink& sink);

    // Both run on the link's thread.
    bool open(const QString& location, const QString& recordingFile, QString* error);
    void close();

Q_SIGNALS:
    // The device went away (the sink was told, as of a failed line); it is
    // opened again as soon as it is back.
    void deviceLost(const QString& reason);
    void deviceBack();

private:
    bool openPort(QString* error);
    void releasePort();
    void readAvailable();
    void handleBytes();
    void onError(QSerialPort::SerialPortError error);
    void reopen();

    ReadingSink& m_sink;
    QSerialPort* m_port = nullptr;
    QTimer* m_reopen = nullptr;
    LineSplitter m_splitter;
    std::vector<double> m_batch;
    QString m_location;
    QString m_file;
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

    SerialReader* reader() const { return m_reader; }

private:
    QThread m_thread;
    SerialReader* m_reader;
};

} // namespace zelto
