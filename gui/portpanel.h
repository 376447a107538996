#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace zelto {

class MainWindow;
class PortConnection;
class SerialPorts;

// The port list in the main window's left panel and the Connect/Disconnect
// toggle: shows the state of the PortConnection and passes the
// participant's clicks to it. UI thread only.
class PortPanel : public QObject {
    Q_OBJECT
public:
    PortPanel(MainWindow& root, SerialPorts& ports, PortConnection& connection);

    // Rebuilds the port list: "None", then one entry per port.
    void refreshPorts();
    // A click on the entry at `index` (0 for "None").
    void choosePort(int index);
    // A press of the Connect/Disconnect button.
    void toggleConnection();
    // The connected device went away (the status label learns of it in
    // order with the readings), and it is back.
    void deviceLost(const QString& reason);
    void deviceBack();

    // What the entries show, by index.
    const QStringList& portNames() const { return m_portNames; }
    // The entries of the current list, by index.
    const QList<QRadioButton*>& entries() const { return m_entries; }
    PortConnection& connection() const { return m_connection; }

private:
    void connectPort();
    void disconnectPort();
    void showPortChosen();

    MainWindow& m_root;
    SerialPorts& m_ports;
    PortConnection& m_connection;
    QStringList m_portNames;
    QList<QRadioButton*> m_entries;
    QButtonGroup* m_entryGroup = nullptr;
    QString m_connectError; // the status text of the last failed Connect
};

} // namespace zelto
