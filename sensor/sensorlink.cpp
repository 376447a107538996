#include "sensor/sensorlink.h"

#include "sensor/readingsink.h"

#include <QTimer>

namespace zelto {

SerialReader::SerialReader(ReadingSink& sink)
    : m_sink(sink)
{
}

bool SerialReader::open(const QString& location, const QString& recordingFile, QString* error)
{
    close();
    m_location = location;
    m_file = recordingFile;
    if (!openPort(error))
        return false;
    m_connected = true;
    return true;
}

void SerialReader::close()
{
    m_connected = false;
    if (m_reopen)
        m_reopen->stop();
    if (m_port && m_port->isOpen()) {
        // Lines that have fully arrived are still handled.
        m_port->waitForReadyRead(0);
        handleBytes();
    }
    releasePort();
}

bool SerialReader::openPort(QString* error)
{
    if (!m_port) {
        m_port = new QSerialPort(this);
        connect(m_port, &QSerialPort::readyRead, this, &SerialReader::readAvailable);
        connect(m_port, &QSerialPort::errorOccurred, this, &SerialReader::onError);
        m_port->setReadBufferSize(PortBufferBytes);
    }
    m_port->setPortName(m_location);
    m_port->setBaudRate(QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadOnly)) {
        if (error)
            *error = m_port->errorString();
        return false;
    }
    m_port->clear(QSerialPort::Input);
    m_splitter.reset();
    // Bytes that arrive while the port is watched are handled (readyRead
    // can be emitted inside the wait) with the first line dropped.
    m_skipFirstLine = true;
    if (!m_port->waitForReadyRead(SilenceMs) && m_port->bytesAvailable() == 0)
        m_skipFirstLine = false;
    return true;
}

void SerialReader::releasePort()
{
    if (m_port && m_port->isOpen())
        m_port->close();
    m_splitter.reset();
}

void SerialReader::readAvailable()
{
    if (!m_port || !m_port->isOpen())
        return;
    handleBytes();
}

void SerialReader::handleBytes()
{
    const QByteArray bytes = m_port->readAll();
    bool failed = false;
    const auto flush = [this] {
        if (!m_batch.empty()) {
            m_sink.readings(m_file, std::move(m_batch));
            m_batch = {};
        }
    };
    const auto fail = [&] {
        // One failure text for a run of failed lines is enough, but it must
        // keep its place among the readings.
        if (!failed) {
            flush();
            m_sink.lineFailed();
            failed = true;
        }
    };
    m_splitter.feed(
        QByteArrayView(bytes),
        [&](QByteArrayView line) {
            if (m_skipFirstLine) {
                m_skipFirstLine = false;
                return;
            }
            if (const auto value = parseDeviceLine(line)) {
                m_batch.push_back(*value);
                failed = false;
            } else {
                fail();
            }
        },
        [&] {
            if (m_skipFirstLine)
                m_skipFirstLine = false;
            else
                fail();
        });
    flush();
}

void SerialReader::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_connected)
        return;
    if (!m_port->isOpen())
        return; // an opening that failed is reported by open()
    // The device went away (unplugged): every further read would fail at
    // once, so release the port and look for the device again now and then.
    const QString reason = m_port->errorString();
    releasePort();
    // The failure text goes the readings' way, so the window ends of lines
    // read before the loss cannot cover it.
    m_sink.lineFailed();
    Q_EMIT deviceLost(reason);
    if (!m_reopen) {
        m_reopen = new QTimer(this);
        m_reopen->setInterval(ReopenIntervalMs);
        connect(m_reopen, &QTimer::timeout, this, &SerialReader::reopen);
    }
    m_reopen->start();
}

void SerialReader::reopen()
{
    if (!m_connected) {
        m_reopen->stop();
        return;
    }
    if (openPort(nullptr)) {
        m_reopen->stop();
        Q_EMIT deviceBack();
    }
}

SensorLink::SensorLink(ReadingSink& sink)
    : m_reader(new SerialReader(sink))
{
    m_thread.setObjectName(QStringLiteral("sensor link"));
    m_reader->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    m_thread.start();
}

SensorLink::~SensorLink()
{
    stop();
}

bool SensorLink::connectPort(const QString& location, const QString& recordingFile, QString* error)
{
    if (!m_thread.isRunning()) {
        if (error)
            *error = QStringLiteral("the program is closing");
        return false;
    }
    bool opened = false;
    QString reason;
    QMetaObject::invokeMethod(
        m_reader, [&] { opened = m_reader->open(location, recordingFile, &reason); },
        Qt::BlockingQueuedConnection);
    if (!opened && error)
        *error = reason;
    return opened;
}

void SensorLink::disconnectPort()
{
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(
            m_reader, [this] { m_reader->close(); }, Qt::BlockingQueuedConnection);
}

void SensorLink::stop()
{
    if (!m_thread.isRunning())
        return;
    disconnectPort();
    m_thread.quit();
    m_thread.wait();
}

} // namespace zelto
