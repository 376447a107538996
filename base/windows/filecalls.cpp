#include "base/filecalls.h"

#include "base/systemerror.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <vector>

#include <windows.h>

#include <restartmanager.h>

namespace zelto::filecalls {

namespace {

HANDLE handleOf(Handle file)
{
    return reinterpret_cast<HANDLE>(file);
}

std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The programs that hold a file open, as the Restart Manager tells them
// ("Microsoft Excel (process 4242)"); empty when it cannot tell.
QStringList holdersOf(const QString& path)
{
    DWORD session = 0;
    wchar_t key[CCH_RM_SESSION_KEY + 1] = {};
    if (::RmStartSession(&session, 0, key) != ERROR_SUCCESS)
        return {};
    QStringList holders;
    const std::wstring file = nativePath(QDir(path).absolutePath());
    LPCWSTR files[] = {file.c_str()};
    if (::RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
        std::vector<RM_PROCESS_INFO> processes(8);
        UINT needed = 0;
        UINT count = UINT(processes.size());
        DWORD reasons = 0;
        DWORD result = ::RmGetList(session, &needed, &count, processes.data(), &reasons);
        if (result == ERROR_MORE_DATA) {
            processes.resize(needed);
            count = needed;
            result = ::RmGetList(session, &needed, &count, processes.data(), &reasons);
        }
        for (UINT i = 0; result == ERROR_SUCCESS && i < count; ++i) {
            holders.append(QStringLiteral("%1 (process %2)")
                               .arg(QString::fromWCharArray(processes[i].strAppName))
                               .arg(processes[i].Process.dwProcessId));
        }
    }
    ::RmEndSession(session);
    return holders;
}

// The system's words for the last error; for a file that another program
// keeps to itself (a spreadsheet program that has it open), also who that is.
bool failed(const QString& path, Error* error)
{
    const int code = lastSystemError();
    if (!error)
        return false;
    *error = Error{code, systemErrorText(code)};
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
        const QStringList holders = holdersOf(path);
        error->reason += holders.isEmpty()
            ? QStringLiteral(" (another program has the file open)")
            : QStringLiteral(" (it is open in %1)").arg(holders.join(QStringLiteral(", ")));
    }
    return false;
}

// Whether a file, not a folder, stands at the place of the folder of `path`.
bool fileInPlaceOfTheFolder(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(nativePath(QFileInfo(path).path()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Everyone may read, write and rename the file while it is open here:
// appending must never stand in the way of a researcher's look at the data.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

Handle openToAppend(const QString& path, bool* folderMissing, Error* error)
{
    const std::wstring name = nativePath(path);
    // With FILE_APPEND_DATA and without FILE_WRITE_DATA every write lands at
    // the file's end. Read access is for looking at the end of the last row only.
    HANDLE file = ::CreateFileW(name.c_str(),
        FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, ShareAll, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
        file = ::CreateFileW(name.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
            ShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // Windows tells a file in the folder's place only as a path it
        // cannot find: say what is in the way, as POSIX systems do.
        if (code == ERROR_PATH_NOT_FOUND && fileInPlaceOfTheFolder(path)) {
            if (folderMissing)
                *folderMissing = false;
            if (error)
                *error = Error{
                    int(ERROR_DIRECTORY), QStringLiteral("a file is in the way of its folder")};
            return NoFile;
        }
        if (folderMissing)
            *folderMissing = code == ERROR_PATH_NOT_FOUND;
        ::SetLastError(code);
        failed(path, error);
        return NoFile;
    }
    if (folderMissing)
        *folderMissing = false;
    return reinterpret_cast<Handle>(file);
}

bool createFolder(const QString& path, Error* error)
{
    return ::CreateDirectoryW(nativePath(path).c_str(), nullptr)
        || ::GetLastError() == ERROR_ALREADY_EXISTS || failed(path, error);
}

bool state(Handle file, State* state, Error* error)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handleOf(file), &info))
        return failed(QString(), error);
    state->volume = info.dwVolumeSerialNumber;
    state->file = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    state->size = qint64((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    return true;
}

int readAt(Handle file, qint64 offset, char* into, int count)
{
    OVERLAPPED at{};
    at.Offset = DWORD(std::uint64_t(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(std::uint64_t(offset) >> 32);
    DWORD got = 0;
    if (!::ReadFile(handleOf(file), into, DWORD(count), &got, &at))
        return -1;
    return int(got);
}

bool appendAll(Handle file, const char* data, qint64 size, Error* error)
{
    while (size > 0) {
        DWORD written = 0;
        const DWORD part = DWORD(std::min<qint64>(size, 1 << 30));
        if (!::WriteFile(handleOf(file), data, part, &written, nullptr))
            return failed(QString(), error);
        data += written;
        size -= written;
    }
    return true;
}

void cutBack(Handle, const QString& path, qint64 size)
{
    // The appending handle may only append: cutting takes one that may write.
    const HANDLE file = ::CreateFileW(nativePath(path).c_str(), GENERIC_WRITE, ShareAll, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    ::SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
    ::CloseHandle(file);
}

Handle openToSync(const QString& path, Error* error)
{
    // FlushFileBuffers needs a handle that may write.
    const HANDLE file = ::CreateFileW(nativePath(path).c_str(), GENERIC_WRITE, ShareAll, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failed(path, error);
        return NoFile;
    }
    return reinterpret_cast<Handle>(file);
}

void closeQuietly(Handle file)
{
    ::CloseHandle(handleOf(file));
}

int closeFile(Handle file)
{
    return ::CloseHandle(handleOf(file)) ? 0 : int(::GetLastError());
}

int syncFile(Handle file)
{
    return ::FlushFileBuffers(handleOf(file)) ? 0 : int(::GetLastError());
}

} // namespace zelto::filecalls
