#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace zelto {

class Clock;
class MainWindow;
class SensorLink;
class SerialPorts;

// The port list in the main window's left panel and the Connect/Disconnect
// toggle. UI thread only.
class PortPanel : public QObject {
    Q_OBJECT
public:
    PortPanel(MainWindow& root, SerialPorts& ports, SensorLink& link, const Clock& clock);

    // Rebuilds the port list: "None", then one entry per port.
    void update_coms();
    // A click on the entry at `index` (0 for "None").
    void connect_check(int index);
    // A press of the Connect/Disconnect button.
    void connection();

    // What the entries show, by index.
    const QStringList& serialport() const { return m_serialport; }
    // The entries of the current list, by index.
    const QList<QRadioButton*>& dictionary() const { return m_dictionary; }
    // The entry clicked last: a device name or "None"; empty before any click.
    const QString& port() const { return m_port; }
    // Whether a connection is on.
    bool serialData() const { return m_serialData; }
    // The recording file of the current (or last) connection.
    const QString& default_filename() const { return m_defaultFilename; }

    // The status label's text when a line cannot be used.
    static const QString failureText;

private:
    void connectPort();
    void disconnectPort();
    void showPortChosen();

    MainWindow& m_root;
    SerialPorts& m_ports;
    SensorLink& m_link;
    const Clock& m_clock;
    QStringList m_serialport;
    QList<QRadioButton*> m_dictionary;
    QButtonGroup* m_radioVar = nullptr;
    QString m_port;
    QString m_location;     // what the current connection opened
    QString m_connectError; // the status text of the last failed Connect
    QString m_defaultFilename;
    bool m_serialData = false;
};

} // namespace zelto
