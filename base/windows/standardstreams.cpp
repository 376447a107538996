#include "base/standardstreams.h"

#include <QString>

#include <windows.h>

namespace zelto {

namespace {

bool usable(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Writes to a console in UTF-16, so any text shows whatever the console's code page.
bool writeConsole(HANDLE console, const QByteArray& bytes)
{
    const std::wstring text = QString::fromUtf8(bytes).toStdWString();
    const wchar_t* data = text.data();
    DWORD left = DWORD(text.size());
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteConsoleW(console, data, left, &written, nullptr) || written == 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

void connectStandardStreams()
{
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    // Outputs that were redirected (a file, a pipe) or a console the program
    // has already are kept.
    if (usable(output) && usable(error))
        return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return; // started from the Start menu or a program without a console
    const auto openConsole = [] {
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    if (!usable(output))
        ::SetStdHandle(STD_OUTPUT_HANDLE, openConsole());
    if (!usable(error))
        ::SetStdHandle(STD_ERROR_HANDLE, openConsole());
}

void writeStandardStream(StandardStream stream, const QByteArray& bytes, bool)
{
    // Looked up at every write: the stream may be redirected meanwhile.
    HANDLE handle
        = ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (!usable(handle))
        return;
    DWORD mode = 0;
    if (::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode)) {
        writeConsole(handle, bytes);
        return;
    }
    // A file or a pipe gets the bytes as they are; Windows pipes block, so
    // a full one is waited for anyway.
    const char* data = bytes.constData();
    DWORD left = DWORD(bytes.size());
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteFile(handle, data, left, &written, nullptr) || written == 0)
            return;
        data += written;
        left -= written;
    }
}

} // namespace zelto
