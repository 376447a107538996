#pragma once

#include <QStringList>

namespace zelto {

// The serial ports the port list offers, behind a seam so tests and the demo
// can offer a pseudo-terminal (the system's enumeration never lists those).
class SerialPorts {
public:
    virtual ~SerialPorts() = default;
    // The entries' texts: the device names of the ports present, in the order
    // the system lists them.
    virtual QStringList names() const = 0;
    // What to open for an entry: a device name or a path.
    virtual QString location(const QString& name) const { return name; }
    // The entries among names() that are USB serial adapters, as a cushion's
    // receiver is; the ports built into a computer are not.
    virtual QStringList usbSerialAdapters() const { return {}; }
};

// The ports that the operating system enumerates.
class SystemSerialPorts : public SerialPorts {
public:
    QStringList names() const override;
    QStringList usbSerialAdapters() const override;
};

} // namespace zelto
