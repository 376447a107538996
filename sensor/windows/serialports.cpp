#include "sensor/serialports.h"

#include "sensor/windows/comportname.h"

#include <algorithm>

#include <windows.h>

#include <setupapi.h>

namespace zelto {

namespace {

// GUID_DEVINTERFACE_COMPORT: the interface every COM port driver offers.
constexpr GUID ComPortInterface
    = {0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};

QString stringValue(HKEY key, const wchar_t* name)
{
    wchar_t value[256] = {};
    DWORD type = 0;
    DWORD size = sizeof value - sizeof(wchar_t);
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size)
            != ERROR_SUCCESS
        || type != REG_SZ)
        return {};
    return QString::fromWCharArray(value);
}

// Whether a Plug and Play device sits on USB: its instance ID names the bus
// driver first ("USB\VID_0403&PID_6001\...", "FTDIBUS\...").
bool isOnUsb(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    wchar_t id[512] = {};
    if (!::SetupDiGetDeviceInstanceIdW(devices, &device, id, DWORD(std::size(id)), nullptr))
        return false;
    const QString instance = QString::fromWCharArray(id);
    return instance.startsWith(QLatin1String("USB\\"), Qt::CaseInsensitive)
        || instance.startsWith(QLatin1String("FTDIBUS\\"), Qt::CaseInsensitive);
}

// The ports Plug and Play knows that are present now, USB serial adapters
// among them: each device's "PortName"; with `usbOnly`, only those on USB.
void addPlugAndPlayPorts(QStringList& names, bool usbOnly = false)
{
    const HDEVINFO devices = ::SetupDiGetClassDevsW(
        &ComPortInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (devices == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        const HKEY key
            = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (key == INVALID_HANDLE_VALUE)
            continue;
        if (!usbOnly || isOnUsb(devices, device))
            names.append(stringValue(key, L"PortName"));
        ::RegCloseKey(key);
    }
    ::SetupDiDestroyDeviceInfoList(devices);
}

// The ports the serial drivers have registered, also those without Plug and
// Play: HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, one value per port, "COM3".
void addRegisteredPorts(QStringList& names)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return;
    for (DWORD i = 0;; ++i) {
        wchar_t valueName[256] = {};
        DWORD nameLength = DWORD(std::size(valueName));
        wchar_t data[256] = {};
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(key, i, valueName, &nameLength, nullptr, &type,
            reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS && type == REG_SZ)
            names.append(QString::fromWCharArray(data));
    }
    ::RegCloseKey(key);
}

// Each port once, named as Windows names them ("COM3"), in the order of
// their numbers: COM2 before COM10.
QStringList comPortsInOrder(const QStringList& found)
{
    QStringList names;
    for (const QString& name : found) {
        const QString trimmed = name.trimmed();
        if (comPortNumber(trimmed) && !names.contains(trimmed, Qt::CaseInsensitive))
            names.append(trimmed);
    }
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return *comPortNumber(a) < *comPortNumber(b); });
    return names;
}

} // namespace

QStringList SystemSerialPorts::names() const
{
    QStringList found;
    addPlugAndPlayPorts(found);
    addRegisteredPorts(found);
    return comPortsInOrder(found);
}

QStringList SystemSerialPorts::usbSerialAdapters() const
{
    QStringList found;
    addPlugAndPlayPorts(found, true);
    return comPortsInOrder(found);
}

} // namespace zelto
