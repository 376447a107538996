#pragma once

#include <QString>

namespace zelto {

class SensorLink;
class SerialPorts;

// The participant's connection to the cushion, without any widget: the port
// chosen in the port list and whether a connection is on. UI thread only.
class PortConnection {
public:
    PortConnection(SerialPorts& ports, SensorLink& link);

    // The entry the participant picked: a device name, or "None".
    void choosePort(const QString& name) { m_port = name; }
    // The port picked last; empty before any pick.
    const QString& chosenPort() const { return m_port; }

    bool isConnected() const { return m_connected; }

    // Opens the chosen port. Returns false with the system's reason when it
    // cannot open; no connection is on then.
    bool connect(QString* error);
    // Whether the last failed connect failed because this user may not open
    // the device at all (on Debian: not a member of the group dialout), as
    // against a device that is missing or held by another program.
    bool lastFailureWasNotAllowed() const { return m_notAllowed; }
    // Ends the connection; lines that have fully arrived are still recorded.
    void disconnect();

    // Whether the user lacks read or write permission on `devicePath`.
    static bool accessDenied(const QString& devicePath);
    // The device file of a location: a port name such as "ttyUSB0" lives under /dev.
    static QString devicePath(const QString& location);

private:
    SerialPorts& m_ports;
    SensorLink& m_link;
    QString m_port;
    bool m_connected = false;
    bool m_notAllowed = false;
};

// The status label's text when the user may not use `port`.
QString notAllowedText(const QString& port);

// The status label's text when a line cannot be used: in English, and in the
// interface's language.
inline const char LineFailureSource[]
    = QT_TRANSLATE_NOOP("PortConnection", "No output, try a different port..");
inline const QString LineFailureText = QString::fromLatin1(LineFailureSource);
QString lineFailureText();

} // namespace zelto
