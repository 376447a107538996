// zelto-demo: the tool as a participant uses it, whose port list also offers
// a built-in simulated cushion, or, when device paths are given on the
// command line (for example the pseudo-terminal printed by zelto-sim), those
// instead. The built-in cushion sends only while it is the connected port, so
// the demo costs what the participant's program costs.
//
//   zelto-demo [device path...]
#include "app/application.h"
#include "app/interrupt.h"
#include "gui/mainwindow.h"
#include "sensor/portconnection.h"
#include "sensor/serialports.h"
#include "tools/sim/simulatedcushion.h"

#include <QPushButton>
#include <QTextStream>

#include <memory>

namespace {

class DemoPorts final : public zelto::SerialPorts {
public:
    DemoPorts(QString cushionPath, QStringList extraPaths)
        : m_cushionPath(std::move(cushionPath))
        , m_extra(std::move(extraPaths))
    {
    }

    QStringList names() const override
    {
        QStringList names = m_system.names();
        if (!m_cushionPath.isEmpty())
            names << simulated();
        return names + m_extra;
    }

    QString location(const QString& name) const override
    {
        return name == simulated() ? m_cushionPath : name;
    }

    static QString simulated() { return QStringLiteral("Simulated cushion"); }

private:
    zelto::SystemSerialPorts m_system;
    QString m_cushionPath;
    QStringList m_extra;
};

} // namespace

int main(int argc, char** argv)
{
    zelto::installInterruptHandler();
    QApplication app(argc, argv);

    const QStringList paths = app.arguments().mid(1);
    std::unique_ptr<zelto::sim::SimulatedCushion> cushion;
    if (paths.isEmpty()) {
        cushion = std::make_unique<zelto::sim::SimulatedCushion>();
        if (!cushion->isOpen()) {
            QTextStream(stderr) << "zelto-demo: no simulated cushion: " << cushion->error() << "\n";
            cushion.reset();
        }
    }

    zelto::AppOptions options;
    options.ports = std::make_shared<DemoPorts>(cushion ? cushion->devicePath() : QString(), paths);
    if (cushion) {
        // After each press of Connect/Disconnect (the port panel handles it
        // first), the cushion sends while it is the connected port.
        zelto::sim::SimulatedCushion* sender = cushion.get();
        options.started = [sender](zelto::Application& application) {
            zelto::PortConnection* connection = &application.connection();
            QObject::connect(application.root().connectButton(), &QPushButton::clicked, [=] {
                if (connection->isConnected() && connection->chosenPort() == DemoPorts::simulated())
                    sender->start();
                else
                    sender->stop();
            });
        };
    }
    zelto::Application application(app, std::move(options));
    const int status = application.exec();
    if (cushion)
        cushion->stop();
    return status;
}
