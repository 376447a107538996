// zelto-demo: the tool as a participant uses it, whose port list also offers
// a built-in simulated cushion and any device paths given on the command
// line (for example the pseudo-terminal printed by zelto-sim).
//
//   zelto-demo [device path...]
#include "app/application.h"
#include "app/interrupt.h"
#include "sensor/serialports.h"
#include "tools/sim/simulatedcushion.h"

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

private:
    static QString simulated() { return QStringLiteral("Simulated cushion"); }

    zelto::SystemSerialPorts m_system;
    QString m_cushionPath;
    QStringList m_extra;
};

} // namespace

int main(int argc, char** argv)
{
    zelto::installInterruptHandler();
    QApplication app(argc, argv);

    // The built-in cushion sends from start to end, like a real one.
    zelto::sim::SimulatedCushion cushion;
    if (!cushion.isOpen() || !cushion.start()) {
        QTextStream(stderr) << "zelto-demo: no simulated cushion: " << cushion.error() << "\n";
    }

    zelto::AppOptions options;
    options.ports = std::make_shared<DemoPorts>(
        cushion.isOpen() ? cushion.devicePath() : QString(), app.arguments().mid(1));
    zelto::Application application(app, std::move(options));
    const int status = application.exec();
    cushion.stop();
    return status;
}
