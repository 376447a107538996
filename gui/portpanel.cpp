#include "gui/portpanel.h"

#include "base/clock.h"
#include "base/diagnostics.h"
#include "gui/mainwindow.h"
#include "sensor/sensorlink.h"
#include "sensor/serialports.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelto {

const QString PortPanel::failureText = QStringLiteral("No output, try a different port..");

PortPanel::PortPanel(MainWindow& root, SerialPorts& ports, SensorLink& link, const Clock& clock)
    : QObject(&root)
    , m_root(root)
    , m_ports(ports)
    , m_link(link)
    , m_clock(clock)
{
    connect(m_root.refresh_btn(), &QPushButton::clicked, this, &PortPanel::update_coms);
    connect(m_root.connect_btn(), &QPushButton::clicked, this, &PortPanel::connection);

    SerialReader* reader = m_link.reader();
    connect(reader, &SerialReader::deviceLost, this, [this](const QString& reason) {
        // The status label learns of it in order with the readings (SerialReader).
        errorLine(QStringLiteral("sensor: %1 went away (%2); looking for it again every second")
                      .arg(m_port, reason));
    });
    connect(reader, &SerialReader::deviceBack, this,
        [this] { errorLine(QStringLiteral("sensor: %1 is back").arg(m_port)); });
}

void PortPanel::update_coms()
{
    diagnosticLine(QByteArrayLiteral("refreshed"));

    QVBoxLayout* entries = m_root.portEntries();
    for (QRadioButton* entry : std::as_const(m_dictionary))
        delete entry; // the layout forgets its own item with it
    m_dictionary.clear();
    delete m_radioVar;

    m_serialport = QStringList{QStringLiteral("None")} + m_ports.names();
    m_radioVar = new QButtonGroup(this);
    m_radioVar->setExclusive(true);
    for (int i = 0; i < m_serialport.size(); ++i) {
        auto* entry = new QRadioButton(m_serialport.at(i));
        entry->setObjectName(QStringLiteral("port_%1").arg(i));
        entry->setAccessibleName(m_serialport.at(i));
        entry->setEnabled(!m_serialData);
        m_radioVar->addButton(entry, i);
        entries->addWidget(entry);
        m_dictionary.append(entry);
    }
    m_dictionary.first()->setChecked(true);
    connect(m_radioVar, &QButtonGroup::idClicked, this, &PortPanel::connect_check);
}

void PortPanel::connect_check(int index)
{
    if (index < 0 || index >= m_serialport.size())
        return;
    QPushButton* connectBtn = m_root.connect_btn();
    if (index == 0) {
        connectBtn->setEnabled(false);
        diagnosticLine(QByteArrayLiteral("No port selected"));
    } else {
        m_root.showConnected(false);
        connectBtn->setEnabled(true);
        diagnosticLine(QByteArrayLiteral("Port selected"));
    }
    diagnosticLine(QStringLiteral("You toggled number %1").arg(index));
    m_port = m_serialport.at(index);
    diagnosticLine(m_port);
}

void PortPanel::connection()
{
    if (m_root.connect_btn()->text() == QLatin1String("Disconnect"))
        disconnectPort();
    else
        connectPort();
}

void PortPanel::connectPort()
{
    m_defaultFilename = QStringLiteral("DATA/%1_recording.csv")
                            .arg(m_clock.now().toString(QStringLiteral("yyyy-MM-dd-HHmm")));
    m_location = m_ports.location(m_port);
    QString error;
    if (!m_link.connectPort(m_location, m_defaultFilename, &error)) {
        // A link that does not exist is never shown as a connection.
        errorLine(QStringLiteral("sensor: cannot open %1: %2").arg(m_port, error));
        m_connectError = QStringLiteral("Could not connect to %1: %2").arg(m_port, error);
        m_root.setStatus(m_connectError);
        showPortChosen();
        return;
    }
    // The reason of an earlier failed attempt must not stand beside a connection.
    if (!m_connectError.isEmpty() && m_root.label_info_1()->text() == m_connectError)
        m_root.setStatus(QStringLiteral("Awaiting connection..."));
    m_connectError.clear();
    m_serialData = true;
    m_root.showConnected(true);
    m_root.connect_btn()->setEnabled(true);
    m_root.refresh_btn()->setEnabled(false);
    for (QRadioButton* entry : std::as_const(m_dictionary))
        entry->setEnabled(false);
}

void PortPanel::disconnectPort()
{
    m_serialData = false;
    m_link.disconnectPort();
    showPortChosen();
    m_root.setStatus(QStringLiteral("Awaiting connection..."));
    update_coms();
}

void PortPanel::showPortChosen()
{
    m_serialData = false;
    m_root.showConnected(false);
    m_root.connect_btn()->setEnabled(true);
    m_root.refresh_btn()->setEnabled(true);
    for (QRadioButton* entry : std::as_const(m_dictionary))
        entry->setEnabled(true);
}

} // namespace zelto
