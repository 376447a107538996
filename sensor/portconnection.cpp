#include "sensor/portconnection.h"

#include "sensor/sensorlink.h"
#include "sensor/serialports.h"

#include <QCoreApplication>

#include <cerrno>
#include <unistd.h>

namespace zelto {

PortConnection::PortConnection(SerialPorts& ports, SensorLink& link)
    : m_ports(ports)
    , m_link(link)
{
}

bool PortConnection::connect(QString* error)
{
    const QString location = m_ports.location(m_port);
    m_connected = m_link.connectPort(location, error);
    // The serial port's own error does not tell "not allowed" from "held by
    // another program" (both are a permission error), the file's rights do.
    m_notAllowed = !m_connected && accessDenied(devicePath(location));
    return m_connected;
}

QString PortConnection::devicePath(const QString& location)
{
    return location.startsWith(QLatin1Char('/')) ? location : QStringLiteral("/dev/") + location;
}

bool PortConnection::accessDenied(const QString& devicePath)
{
    const QByteArray path = devicePath.toLocal8Bit();
    return ::access(path.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

void PortConnection::disconnect()
{
    m_connected = false;
    m_link.disconnectPort();
}

} // namespace zelto
