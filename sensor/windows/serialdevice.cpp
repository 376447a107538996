#include "sensor/serialdevice.h"

#include "base/systemerror.h"
#include "sensor/windows/comportname.h"

#include <QCoreApplication>

#include <algorithm>

#include <windows.h>

namespace zelto {

namespace {

// How much the driver holds for the program; the reader drains it all the time.
constexpr DWORD DriverInputBytes = 64 * 1024;
constexpr DWORD DriverOutputBytes = 4 * 1024;

// The path to open for a port: "COM3" as Windows names it becomes \\.\COM3,
// the only form that reaches COM10 and above. A path is kept as it is.
std::wstring devicePath(const QString& location)
{
    const QString path = comPortNumber(location) ? QStringLiteral("\\\\.\\") + location : location;
    return path.toStdWString();
}

// The reasons are the participant's: translated where they are made, as
// the serial port's own reasons are on other systems.
QString translated(const char* text)
{
    return QCoreApplication::translate("SerialDevice", text);
}

// The participant's reason for a port that would not open.
PortOpenFailure openFailure(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return {translated(QT_TRANSLATE_NOOP("SerialDevice",
                    "there is no such port: the cushion is not plugged in, or its port has "
                    "another name now")),
            false};
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return {translated(QT_TRANSLATE_NOOP("SerialDevice", "another program is using the port")),
            false};
    case ERROR_ACCESS_DENIED:
        // Windows says so of a port that another program holds, as well as
        // of one that this user may not open.
        return {translated(QT_TRANSLATE_NOOP("SerialDevice",
                    "access denied: another program is using the port, or this user may not "
                    "open it")),
            false};
    default:
        return {systemErrorText(int(error)), false};
    }
}

// The port as the cushion sends: 115200 baud, 8 data bits, no parity, one
// stop bit, no flow control; DTR and RTS on, as a POSIX system leaves them
// after opening. Reads return at once with what the driver holds; the wait
// for bytes is WaitCommEvent's, which reports each arrival within a few
// milliseconds (read timeouts that "return once bytes arrive" come back
// only every 100 ms or so on some drivers, which would spoil the readings'
// times).
bool setUp(HANDLE port)
{
    if (!::SetupComm(port, DriverInputBytes, DriverOutputBytes))
        return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = CBR_115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    // A framing error must not stop all reads until it is cleared.
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(port, &dcb))
        return false;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD; // return at once with what is there
    if (!::SetCommTimeouts(port, &timeouts))
        return false;
    if (!::SetCommMask(port, EV_RXCHAR))
        return false;
    return ::PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR) != 0;
}

// A COM port opened for overlapped I/O, so a wait for bytes can end early:
// WaitCommEvent for the arrival, then ReadFile of what the driver holds.
class WindowsSerialDevice final : public SerialDevice {
public:
    WindowsSerialDevice()
        : m_interrupt(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
        , m_ioDone(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~WindowsSerialDevice() override
    {
        close();
        ::CloseHandle(m_interrupt);
        ::CloseHandle(m_ioDone);
    }

    void prepareReadingThread() override { }

    bool open(const QString& location, PortOpenFailure* failure) override
    {
        close();
        const HANDLE port = ::CreateFileW(devicePath(location).c_str(),
            GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (port == INVALID_HANDLE_VALUE) {
            if (failure)
                *failure = openFailure(::GetLastError());
            return false;
        }
        if (!setUp(port)) {
            const DWORD error = ::GetLastError();
            ::CloseHandle(port);
            if (failure)
                *failure = {translated(QT_TRANSLATE_NOOP("SerialDevice",
                                           "the port cannot be set to 115200 baud, 8N1: %1"))
                                .arg(systemErrorText(int(error))),
                    false};
            return false;
        }
        m_port = port;
        return true;
    }

    void close() override
    {
        if (m_port == INVALID_HANDLE_VALUE)
            return;
        ::CloseHandle(m_port);
        m_port = INVALID_HANDLE_VALUE;
    }

    bool isOpen() const override { return m_port != INVALID_HANDLE_VALUE; }

    bool bytesArriveWithin(int ms) override
    {
        DWORD waiting = 0;
        if (!bytesWaiting(&waiting) || waiting > 0)
            return true;
        return waitForBytes(DWORD(std::max(0, ms)), false) != Wait::TimedOut;
    }

    PortRead read(char* into, qint64 size) override
    {
        for (int emptyWakeUps = 0;;) {
            DWORD waiting = 0;
            if (!bytesWaiting(&waiting))
                return lost(::GetLastError());
            if (waiting > 0) {
                DWORD error = 0;
                const qint64 got = readNow(into, std::min<qint64>(size, waiting), &error);
                if (got < 0)
                    return lost(error);
                if (got > 0)
                    return PortRead{PortRead::Outcome::Bytes, got, {}};
            }
            switch (waitForBytes(INFINITE, true)) {
            case Wait::Arrived:
                break;
            case Wait::Interrupted:
                return PortRead{PortRead::Outcome::Interrupted, 0, {}};
            case Wait::Failed:
                return lost(::GetLastError());
            case Wait::TimedOut:
                break;
            }
            // A driver that reports an arrival without bytes again and again
            // must not turn the wait into a busy loop.
            if (++emptyWakeUps > 100)
                ::Sleep(1);
        }
    }

    qint64 readWaiting(char* into, qint64 size) override
    {
        DWORD waiting = 0;
        if (!bytesWaiting(&waiting) || waiting == 0)
            return 0;
        DWORD error = 0;
        return std::max<qint64>(0, readNow(into, std::min<qint64>(size, waiting), &error));
    }

    void interruptRead() override { ::SetEvent(m_interrupt); }

private:
    enum class Wait { Arrived, Interrupted, TimedOut, Failed };

    bool bytesWaiting(DWORD* waiting)
    {
        DWORD errors = 0;
        COMSTAT status{};
        if (!::ClearCommError(m_port, &errors, &status))
            return false;
        *waiting = status.cbInQue;
        return true;
    }

    // Reads what the driver holds (the timeouts make ReadFile return at once).
    qint64 readNow(char* into, qint64 size, DWORD* error)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = m_ioDone;
        ::ResetEvent(m_ioDone);
        DWORD got = 0;
        const DWORD wanted = DWORD(std::min<qint64>(size, DriverInputBytes));
        if (!::ReadFile(m_port, into, wanted, &got, &overlapped)) {
            if (::GetLastError() != ERROR_IO_PENDING
                || !::GetOverlappedResult(m_port, &overlapped, &got, TRUE)) {
                *error = ::GetLastError();
                return -1;
            }
        }
        return qint64(got);
    }

    // Waits for bytes to arrive, the interrupt (when `interruptible`), or `ms`.
    Wait waitForBytes(DWORD ms, bool interruptible)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = m_ioDone;
        ::ResetEvent(m_ioDone);
        DWORD events = 0;
        if (::WaitCommEvent(m_port, &events, &overlapped))
            return Wait::Arrived;
        if (::GetLastError() != ERROR_IO_PENDING)
            return Wait::Failed;
        // Bytes that came between the look at the driver's queue and the
        // start of this wait may not count as an arrival for it.
        DWORD waiting = 0;
        if (bytesWaiting(&waiting) && waiting > 0) {
            cancel(overlapped);
            return Wait::Arrived;
        }
        // The interrupt first: WaitForMultipleObjects tells the first of
        // several, and a driver may end its waits at once again and again
        // (Wine does for a pseudo-terminal).
        const HANDLE handles[2] = {m_interrupt, m_ioDone};
        const DWORD count = interruptible ? 2 : 1;
        const DWORD woken = ::WaitForMultipleObjects(count, handles + (2 - count), FALSE, ms);
        if (interruptible && woken == WAIT_OBJECT_0) {
            cancel(overlapped);
            return Wait::Interrupted;
        }
        if (woken == WAIT_OBJECT_0 + (count - 1)) {
            DWORD unused = 0;
            if (::GetOverlappedResult(m_port, &overlapped, &unused, FALSE))
                return Wait::Arrived;
            // A wait the driver ended without an arrival: look again.
            return ::GetLastError() == ERROR_OPERATION_ABORTED ? Wait::TimedOut : Wait::Failed;
        }
        cancel(overlapped);
        return Wait::TimedOut;
    }

    // Ends a wait under way and waits until the driver let go of it.
    void cancel(OVERLAPPED& overlapped)
    {
        ::CancelIoEx(m_port, &overlapped);
        DWORD unused = 0;
        ::GetOverlappedResult(m_port, &overlapped, &unused, TRUE);
    }

    static PortRead lost(DWORD error)
    {
        return PortRead{PortRead::Outcome::Lost, 0, systemErrorText(int(error))};
    }

    HANDLE m_port = INVALID_HANDLE_VALUE;
    const HANDLE m_interrupt; // auto-reset: one interruptRead() ends one wait
    const HANDLE m_ioDone;    // the overlapped calls' event
};

} // namespace

std::unique_ptr<SerialDevice> createSystemSerialDevice()
{
    return std::make_unique<WindowsSerialDevice>();
}

} // namespace zelto
