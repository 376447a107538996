#include "gui/portpanel.h"

#include "base/diagnostics.h"
#include "gui/mainwindow.h"
#include "gui/mainwindowtexts.h"
#include "sensor/portconnection.h"
#include "sensor/serialports.h"
#include "sensor/studyport.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zelto {

// The window is the parent, so it deletes the panel with itself. The constructor adds no entries;
// refreshPorts() does that.
PortPanel::PortPanel(MainWindow& root, SerialPorts& ports, PortConnection& connection)
    : QObject(&root)
    , m_root(root)
    , m_ports(ports)
    , m_connection(connection)
{
    connect(m_root.refreshButton(), &QPushButton::clicked, this, &PortPanel::refreshPorts);
    connect(m_root.connectButton(), &QPushButton::clicked, this, &PortPanel::toggleConnection);
}

// Only logs; the buttons and entries are left as they are.
void PortPanel::deviceLost(const QString& reason)
{
    errorLine(QStringLiteral("sensor: %1 went away (%2); looking for it again every second")
                  .arg(m_connection.chosenPort(), reason));
}

void PortPanel::deviceBack()
{
    errorLine(QStringLiteral("sensor: %1 is back").arg(m_connection.chosenPort()));
}

void PortPanel::refreshPorts()
{
    diagnosticLine(QByteArrayLiteral("refreshed"));

    QVBoxLayout* column = m_root.portEntries();
    for (QRadioButton* entry : std::as_const(m_entries))
        delete entry; // the layout forgets its own item with it
    m_entries.clear();
    // Takes the old idClicked connection with it; the new group is connected at the end.
    delete m_entryGroup;

    // "None" has index 0, so with a single port ttyUSB0 the names are None, ttyUSB0, and the
    // button with id 1 stands for ttyUSB0.
    m_portNames = QStringList{QStringLiteral("None")} + m_ports.names();
    m_entryGroup = new QButtonGroup(this);
    m_entryGroup->setExclusive(true);
    for (int i = 0; i < m_portNames.size(); ++i) {
        // The entry "None" is shown in the interface's language; the port
        // chosen keeps its name.
        const QString shownName = i == 0 ? tr("None") : m_portNames.at(i);
        auto* entry = new QRadioButton(shownName);
        entry->setObjectName(QStringLiteral("port_%1").arg(i));
        entry->setAccessibleName(shownName);
        entry->setEnabled(!m_connection.isConnected());
        m_entryGroup->addButton(entry, i);
        column->addWidget(entry);
        m_entries.append(entry);
    }
    // idClicked reports clicks, not setChecked(), so marking this entry does not run choosePort().
    m_entries.first()->setChecked(true);
    connect(m_entryGroup, &QButtonGroup::idClicked, this, &PortPanel::choosePort);
}

void PortPanel::choosePort(int index)
{
    if (index < 0 || index >= m_portNames.size())
        return;
    QPushButton* connectBtn = m_root.connectButton();
    if (index == 0) {
        connectBtn->setEnabled(false);
        diagnosticLine(QByteArrayLiteral("No port selected"));
    } else {
        m_root.showConnected(false);
        connectBtn->setEnabled(true);
        diagnosticLine(QByteArrayLiteral("Port selected"));
    }
    diagnosticLine(QStringLiteral("You toggled number %1").arg(index));
    // Index 0 passes on the untranslated name "None", not the text shown on the button.
    m_connection.choosePort(m_portNames.at(index));
    diagnosticLine(m_connection.chosenPort());
}

void PortPanel::toggleConnection()
{
    if (m_connection.isConnected()) {
        // The participant's Disconnect holds: the study's port is not taken
        // again by itself before the next start.
        if (m_studyPortTimer)
            m_studyPortTimer->stop();
        disconnectPort();
    } else {
        connectPort();
    }
}

void PortPanel::followStudyPort(const QString& port)
{
    m_studyPort = port;
    if (!m_studyPortTimer) {
        m_studyPortTimer = new QTimer(this);
        m_studyPortTimer->setInterval(1000);
        connect(m_studyPortTimer, &QTimer::timeout, this, &PortPanel::tryStudyPort);
    }
    m_studyPortTimer->start();
    tryStudyPort();
}

bool PortPanel::isFollowingStudyPort() const
{
    return m_studyPortTimer && m_studyPortTimer->isActive();
}

void PortPanel::tryStudyPort()
{
    if (m_connection.isConnected()) {
        m_studyPortTimer->stop();
        return;
    }
    const StudyPortChoice choice = chooseStudyPort(m_studyPort, m_ports);
    // A port that came or went shows in the list, as after Refresh; an
    // unchanged list keeps what the participant picked in it.
    if (QStringList{QStringLiteral("None")} + m_ports.names() != m_portNames)
        refreshPorts();
    switch (choice.outcome) {
    case StudyPortChoice::Outcome::Found:
        break;
    case StudyPortChoice::Outcome::Missing:
        showConnectProblem(MainWindowTexts::waitingForPort(m_studyPort));
        return;
    case StudyPortChoice::Outcome::NoAdapter:
        showConnectProblem(MainWindowTexts::waitingForAdapter());
        return;
    case StudyPortChoice::Outcome::SeveralAdapters:
        showConnectProblem(
            MainWindowTexts::severalAdapters(choice.adapters.join(QStringLiteral(", "))));
        return;
    }
    const int index = int(m_portNames.indexOf(choice.entry));
    if (index <= 0)
        return; // listed again at the next try
    m_entries.at(index)->setChecked(true);
    m_connection.choosePort(choice.entry);
    m_root.connectButton()->setEnabled(true);
    if (connectPort(true)) {
        m_studyPortTimer->stop();
        errorLine(QStringLiteral("sensor: connected to %1, the study's port").arg(choice.entry));
    }
}

void PortPanel::showConnectProblem(const QString& text)
{
    if (text == m_connectError && m_root.statusLabel()->text() == text)
        return;
    m_connectError = text;
    m_root.setStatus(text);
}

bool PortPanel::connectPort(bool repeated)
{
    emit connecting();
    QString error;
    if (!m_connection.connect(&error)) {
        // A link that does not exist is never shown as a connection.
        const QString port = m_connection.chosenPort();
        const QString status = m_connection.lastFailureWasNotAllowed()
            ? MainWindowTexts::notAllowed(port)
            : MainWindowTexts::couldNotConnect(port, error);
        if (!repeated || status != m_connectError) {
            errorLine(QStringLiteral("sensor: cannot open %1: %2").arg(port, error));
            if (m_connection.lastFailureWasNotAllowed()) {
                errorLine(QStringLiteral("sensor: this user may not open %1; on Debian an "
                                         "administrator adds the user to the group dialout "
                                         "(sudo adduser <user> dialout), and the user logs in "
                                         "again")
                              .arg(port));
            }
        }
        m_connectError = status;
        m_root.setStatus(m_connectError);
        showPortChosen();
        return false;
    }
    // The reason of an earlier failed attempt must not stand beside a connection.
    if (!m_connectError.isEmpty() && m_root.statusLabel()->text() == m_connectError)
        m_root.setStatus(MainWindowTexts::awaitingConnection());
    m_connectError.clear();
    m_root.showConnected(true);
    m_root.connectButton()->setEnabled(true);
    m_root.refreshButton()->setEnabled(false);
    for (QRadioButton* entry : std::as_const(m_entries))
        entry->setEnabled(false);
    emit connectionChanged(true);
    return true;
}

void PortPanel::disconnectPort()
{
    m_connection.disconnect();
    showPortChosen();
    m_root.setStatus(MainWindowTexts::awaitingConnection());
    refreshPorts();
    emit connectionChanged(false);
}

// Undoes what a successful connectPort() locks. It also runs after a failed attempt, so that the
// same port can be tried again or another one chosen.
void PortPanel::showPortChosen()
{
    m_root.showConnected(false);
    m_root.connectButton()->setEnabled(true);
    m_root.refreshButton()->setEnabled(true);
    for (QRadioButton* entry : std::as_const(m_entries))
        entry->setEnabled(true);
}

} // namespace zelto
