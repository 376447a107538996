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

} // namespace zelto
