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

private:
    SerialPorts& m_ports;
    SensorLink& m_link;
    QString m_port;
    bool m_connected = false;
    bool m_notAllowed = false;
};

} // namespace zelto
