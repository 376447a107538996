#include "sensor/serialdevice.h"

#include "base/systemerror.h"

#include <QSerialPort>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace zelto {

namespace {

// The signal that interrupts the reading thread's read(). SIGURG is ignored
// by default, so one that reaches the process before the link is set up or
// from elsewhere changes nothing; the program has no socket that sends it.
constexpr int ReadInterruptSignal = SIGURG;

void installReadInterruptHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action { };
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the read returns with EINTR
        ::sigaction(ReadInterruptSignal, &action, nullptr);
    });
}

// Waits up to `ms` for `fd` to become readable; true when it did (or hung up).
bool readableWithin(int fd, int ms)
{
    using Steady = std::chrono::steady_clock;
    const auto until = Steady::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now());
        pollfd port{fd, POLLIN, 0};
        const int ready = ::poll(&port, 1, int(std::max<qint64>(0, left.count())));
        if (ready >= 0 || errno != EINTR)
            return ready != 0;
    }
}

// Sets the port up for a read() that waits until at least one byte is there
// and then returns what is there (QSerialPort leaves it to return at once).
bool waitInRead(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0
        && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
}

// The device file of a location: a port name such as "ttyUSB0" lives under /dev.
QString devicePath(const QString& location)
{
    return location.startsWith(QLatin1Char('/')) ? location : QStringLiteral("/dev/") + location;
}

// Whether the user lacks read or write permission on the device. The serial
// port's own error does not tell "not allowed" from "held by another
// program" (both are a permission error), the file's rights do.
bool accessDenied(const QString& location)
{
    const QByteArray path = devicePath(location).toLocal8Bit();
    return ::access(path.constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

// QSerialPort opens and sets up the port (and keeps it for this program
// alone); the reading itself is a plain blocking read() of its descriptor,
// which a signal interrupts.
class PosixSerialDevice final : public SerialDevice {
public:
    PosixSerialDevice() { installReadInterruptHandler(); }

    void prepareReadingThread() override
    {
        m_readingThread = ::pthread_self();
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, ReadInterruptSignal);
        ::pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
        m_prepared.store(true);
    }

    bool open(const QString& location, PortOpenFailure* failure) override
    {
        close();
        m_port = std::make_unique<QSerialPort>();
        m_port->setPortName(location);
        m_port->setBaudRate(QSerialPort::Baud115200);
        m_port->setDataBits(QSerialPort::Data8);
        m_port->setParity(QSerialPort::NoParity);
        m_port->setStopBits(QSerialPort::OneStop);
        m_port->setFlowControl(QSerialPort::NoFlowControl);
        if (!m_port->open(QIODevice::ReadOnly)) {
            if (failure)
                *failure = PortOpenFailure{m_port->errorString(), accessDenied(location)};
            m_port.reset();
            return false;
        }
        if (!waitInRead(handle())) {
            if (failure)
                *failure = PortOpenFailure{systemErrorText(errno), false};
            close();
            return false;
        }
        m_port->clear(QSerialPort::Input);
        return true;
    }

    void close() override
    {
        if (m_port)
            m_port->close();
        m_port.reset();
    }

    bool isOpen() const override { return m_port != nullptr; }

    bool bytesArriveWithin(int ms) override { return readableWithin(handle(), ms); }

    PortRead read(char* into, qint64 size) override
    {
        const ssize_t n = ::read(handle(), into, size_t(size));
        if (n > 0)
            return PortRead{PortRead::Outcome::Bytes, qint64(n), {}};
        if (n < 0 && errno == EINTR)
            return PortRead{PortRead::Outcome::Interrupted, 0, {}};
        if (n == 0)
            return PortRead{PortRead::Outcome::Lost, 0, QStringLiteral("the device hung up")};
        return PortRead{PortRead::Outcome::Lost, 0, systemErrorText(errno)};
    }

    qint64 readWaiting(char* into, qint64 size) override
    {
        const int fd = handle();
        if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
            return 0;
        for (;;) {
            const ssize_t n = ::read(fd, into, size_t(size));
            if (n >= 0)
                return qint64(n);
            if (errno != EINTR)
                return 0; // empty (EAGAIN), hung up or gone
        }
    }

    void interruptRead() override
    {
        if (m_prepared.load())
            ::pthread_kill(m_readingThread, ReadInterruptSignal);
    }

private:
    int handle() const { return m_port ? int(m_port->handle()) : -1; }

    std::unique_ptr<QSerialPort> m_port;
    pthread_t m_readingThread{}; // written before m_prepared is set
    std::atomic<bool> m_prepared{false};
};

} // namespace

std::unique_ptr<SerialDevice> createSystemSerialDevice()
{
    return std::make_unique<PosixSerialDevice>();
}

} // namespace zelto
