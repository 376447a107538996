/*
 * Runs a simulated cushion that sends only while the program is connected to its port. wire()
 * hooks into the application's start and from there follows the port panel's connection signal: a
 * connection to the named entry starts the sending, every other change stops it.
 */
#include "tools/demo/builtincushion.h"

#include "gui/portpanel.h"
#include "sensor/portconnection.h"
#include "tools/sim/simulatedcushion.h"

class BuiltInCushion::Parts {
public:
    zelto::sim::SimulatedCushion cushion;
};

BuiltInCushion::BuiltInCushion()
    : m_parts(std::make_unique<Parts>())
{
}

BuiltInCushion::~BuiltInCushion()
{
    stop();
}

bool BuiltInCushion::isAvailable() const
{
    return m_parts->cushion.isOpen();
}

QString BuiltInCushion::error() const
{
    return m_parts->cushion.error();
}

QString BuiltInCushion::location() const
{
    return m_parts->cushion.devicePath();
}

void BuiltInCushion::wire(zelto::AppOptions& options, const QString& entryName)
{
    // The cushion sends while it is the connected port.
    zelto::sim::SimulatedCushion* sender = &m_parts->cushion;
    // Both lambdas hold a bare pointer into m_parts, so this object must outlive the port panel's
    // signals.
    options.started = [sender, entryName](zelto::Application& application) {
        zelto::PortConnection* connection = &application.connection();
        QObject::connect(
            &application.portPanel(), &zelto::PortPanel::connectionChanged, [=](bool connected) {
                if (connected && connection->chosenPort() == entryName)
                    sender->start();
                else
                    sender->stop();
            });
    };
}

void BuiltInCushion::stop()
{
    m_parts->cushion.stop();
}
