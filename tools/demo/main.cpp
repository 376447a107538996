// zelto-demo: the tool as a participant uses it, with the study file the
// participant's program would run (the same search, the same copy into
// DATA/), whose port list also offers a built-in simulated cushion, or, when
// device paths are given on the command line (for example the
// pseudo-terminal printed by zelto-sim), those instead. The built-in cushion
// sends only while it is the connected port, so the demo costs what the
// participant's program costs.
//
//   zelto-demo [device path...]
#include "app/application.h"
#include "app/interrupt.h"
#include "app/processend.h"
#include "base/diagnostics.h"
#include "base/standardstreams.h"
#include "sensor/serialports.h"
#include "tools/demo/builtincushion.h"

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

    // The simulated cushion stands in for the cushion's USB adapter, so that
    // a study's "auto" finds it.
    QStringList usbSerialAdapters() const override
    {
        QStringList adapters = m_system.usbSerialAdapters();
        if (!m_cushionPath.isEmpty())
            adapters << simulated();
        return adapters;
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
    zelto::connectStandardStreams();
    zelto::installInterruptHandler();
    zelto::AppOptions options;
    if (const auto refused = zelto::takeStudy(argc, argv, options))
        return zelto::endProcess(*refused);
    QApplication app(argc, argv);

    const QStringList paths = app.arguments().mid(1);
    std::unique_ptr<BuiltInCushion> cushion;
    if (paths.isEmpty()) {
        cushion = std::make_unique<BuiltInCushion>();
        if (!cushion->isAvailable()) {
            zelto::errorLine(
                QStringLiteral("zelto-demo: no simulated cushion: %1").arg(cushion->error()));
            cushion.reset();
        }
    }

    options.ports = std::make_shared<DemoPorts>(cushion ? cushion->location() : QString(), paths);
    if (cushion)
        cushion->wire(options, DemoPorts::simulated());
    int status = 0;
    {
        zelto::Application application(app, std::move(options));
        status = application.exec();
    }
    if (cushion)
        cushion->stop();
    return zelto::endProcess(status);
}
