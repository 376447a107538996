#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QTimer;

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

    // Connects to the study's port (chooseStudyPort) by itself: now, and
    // while it cannot, every second, saying in the status label what it
    // waits for, until a connection is on. The participant's Disconnect
    // ends it until the next start.
    void followStudyPort(const QString& port);
    bool isFollowingStudyPort() const;

    // What the entries show, by index.
    const QStringList& portNames() const { return m_portNames; }
    // The entries of the current list, by index.
    const QList<QRadioButton*>& entries() const { return m_entries; }
    PortConnection& connection() const { return m_connection; }

signals:
    // Before each attempt to connect, by the participant or by itself.
    void connecting();
    // After a connection came on or was ended here.
    void connectionChanged(bool connected);

private:
    // Returns whether the connection is on. `repeated`: a failure told
    // already is not told again on standard error.
    bool connectPort(bool repeated = false);
    void disconnectPort();
    void showPortChosen();
    void tryStudyPort();
    // Shows `text` in the status label in place of the last such text.
    void showConnectProblem(const QString& text);

    MainWindow& m_root;
    SerialPorts& m_ports;
    PortConnection& m_connection;
    QStringList m_portNames;
    QList<QRadioButton*> m_entries;
    QButtonGroup* m_entryGroup = nullptr;
    QString m_connectError; // the status text of the last failed Connect or wait
    QString m_studyPort;
    QTimer* m_studyPortTimer = nullptr;
};

} // namespace zelto
