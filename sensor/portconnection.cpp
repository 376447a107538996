/*
 * Resolves the chosen port to a location at each connect and keeps the link's answer as the
 * connection state.
 */
#include "sensor/portconnection.h"

#include "sensor/sensorlink.h"
#include "sensor/serialports.h"

namespace zelto {

PortConnection::PortConnection(SerialPorts& ports, SensorLink& link)
    : m_ports(ports)
    , m_link(link)
{
}

bool PortConnection::connect(QString* error)
{
    const QString location = m_ports.location(m_port);
    // A failed attempt also clears an earlier connected state.
    m_connected = m_link.connectPort(location, error, &m_notAllowed);
    return m_connected;
}

void PortConnection::disconnect()
{
    m_connected = false;
    m_link.disconnectPort();
}

} // namespace zelto
