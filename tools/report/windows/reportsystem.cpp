/*
 * Makes the Win32 calls behind the report's file reading and its questions about the process. A
 * FileHandle is a Windows HANDLE in another type: openToRead gives it, readInto reads on from the
 * handle's current position, and close ends it. `error` may be null in both reading calls.
 */
#include "tools/report/reportsystem.h"

#include "base/systemerror.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <algorithm>

namespace zelto::report::reportsystem {

FileHandle openToRead(const QString& path, QString* error)
{
    // Others may go on writing and even rename the file meanwhile: the
    // participant's program may still be recording into it.
    const HANDLE file
        = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
            GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error)
            *error = systemErrorText(lastSystemError());
        return NoFile;
    }
    return reinterpret_cast<FileHandle>(file);
}

std::int64_t readInto(FileHandle file, char* into, std::size_t size, QString* error)
{
    DWORD got = 0;
    // ReadFile takes a 32-bit size, so one call reads at most 1 GiB; larger reads need further
    // calls.
    const DWORD wanted = DWORD(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(reinterpret_cast<HANDLE>(file), into, wanted, &got, nullptr)) {
        if (error)
            *error = systemErrorText(lastSystemError());
        return -1;
    }
    // 0 means the end of the file, as failures return -1.
    return got;
}

void close(FileHandle file)
{
    ::CloseHandle(reinterpret_cast<HANDLE>(file));
}

void findFontsOffscreen()
{
    // A folder set from outside wins. Qt must not have loaded its fonts yet, or the variable comes
    // too late.
    if (qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
        return;
    wchar_t program[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    // A length of MAX_PATH means the path was cut off.
    if (length == 0 || length >= MAX_PATH)
        return;
    const QString folder = QFileInfo(QString::fromWCharArray(program, int(length))).path();
    qputenv("QT_QPA_FONTDIR", QDir(folder).filePath(QStringLiteral("fonts")).toUtf8());
}

int usableCores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        int count = 0;
        // Each round clears the lowest set bit: 1011 becomes 1010, 1000, 0, which counts 3 cores.
        for (; process != 0; process &= process - 1)
            ++count;
        return count;
    }
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return int(std::max<DWORD>(1, info.dwNumberOfProcessors));
}

bool errorIsTerminal()
{
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // The NUL device is a character device too; only a real console has a mode.
    return error != nullptr && error != INVALID_HANDLE_VALUE
        && ::GetFileType(error) == FILE_TYPE_CHAR && ::GetConsoleMode(error, &mode);
}

} // namespace zelto::report::reportsystem
