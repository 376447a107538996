/*
 * Both lists come from a fresh QSerialPortInfo enumeration on each call and hold port names, not
 * paths, so a device plugged in between two calls can be in one list and not the other.
 */
#include "sensor/serialports.h"

#include <QSerialPortInfo>

namespace zelto {

QStringList SystemSerialPorts::names() const
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        names.append(info.portName());
    return names;
}

QStringList SystemSerialPorts::usbSerialAdapters() const
{
    // Only USB devices carry a vendor number.
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        if (info.hasVendorIdentifier())
            names.append(info.portName());
    }
    return names;
}

} // namespace zelto
