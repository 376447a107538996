#include "sensor/portconnection.h"

#include "base/clock.h"
#include "sensor/sensorlink.h"
#include "sensor/serialports.h"

namespace zelto {

PortConnection::PortConnection(SerialPorts& ports, SensorLink& link, const Clock& clock)
    : m_ports(ports)
    , m_link(link)
    , m_clock(clock)
{
}

QString PortConnection::recordingFileName(const QDateTime& connectTime)
{
    return QStringLiteral("DATA/%1_recording.csv")
        .arg(connectTime.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

bool PortConnection::connect(QString* error)
{
    m_recordingFile = recordingFileName(m_clock.now());
    m_connected = m_link.connectPort(m_ports.location(m_port), m_recordingFile, error);
    return m_connected;
}

void PortConnection::disconnect()
{
    m_connected = false;
    m_link.disconnectPort();
}

} // namespace zelto
