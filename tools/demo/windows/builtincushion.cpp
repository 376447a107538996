/*
 * Swaps the program's serial device for one that holds both the system's device and a simulated
 * port, and picks between them by the location given to open(). wire() installs the factory for
 * it. Reads and isOpen() go to the device of the last open(), while closing and interrupting reach
 * both.
 */
#include "tools/demo/builtincushion.h"

#include "sensor/serialdevice.h"
#include "tools/sim/simulatedport.h"

namespace {

// What the port list opens for the built-in cushion: no serial port has
// such a name.
const QString CushionLocation = QStringLiteral("simulated-cushion");

// The program's serial device, but the built-in cushion for its location.
class DeviceWithCushion final : public zelto::SerialDevice {
public:
    DeviceWithCushion()
        : m_system(zelto::createSystemSerialDevice())
        , m_cushion(std::make_unique<zelto::sim::SimulatedPort>())
    {
    }

    void prepareReadingThread() override
    {
        // Both are prepared, because a later open() may switch to either.
        m_system->prepareReadingThread();
        m_cushion->prepareReadingThread();
    }
    bool open(const QString& location, zelto::PortOpenFailure* failure) override
    {
        // Closes both, so that a switch never leaves the old device open behind m_current.
        close();
        m_current = location == CushionLocation ? m_cushion.get() : m_system.get();
        return m_current->open(location, failure);
    }
    void close() override
    {
        m_system->close();
        m_cushion->close();
    }
    bool isOpen() const override { return m_current->isOpen(); }
    bool bytesArriveWithin(int ms) override { return m_current->bytesArriveWithin(ms); }
    zelto::PortRead read(char* into, qint64 size) override { return m_current->read(into, size); }
    qint64 readWaiting(char* into, qint64 size) override
    {
        return m_current->readWaiting(into, size);
    }
    // Any thread: both, since the reading thread may be between them.
    void interruptRead() override
    {
        m_system->interruptRead();
        m_cushion->interruptRead();
    }

private:
    std::unique_ptr<zelto::SerialDevice> m_system;
    std::unique_ptr<zelto::SerialDevice> m_cushion;
    // Set before the first open(), so isOpen() can be asked at once. It must stay declared below
    // m_system, since members are initialised in the order of declaration.
    zelto::SerialDevice* m_current = m_system.get();
};

} // namespace

class BuiltInCushion::Parts { };

BuiltInCushion::BuiltInCushion() = default;

BuiltInCushion::~BuiltInCushion() = default;

bool BuiltInCushion::isAvailable() const
{
    return true;
}

QString BuiltInCushion::error() const
{
    return {};
}

QString BuiltInCushion::location() const
{
    return CushionLocation;
}

void BuiltInCushion::wire(zelto::AppOptions& options, const QString&)
{
    options.serialDevice = [] { return std::make_unique<DeviceWithCushion>(); };
}

void BuiltInCushion::stop()
{
}
