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
    // The console of the program that started this one, if any: its Ctrl+C
    // and its closing reach the program (app/windows/interrupt.cpp), and
    // outputs that were not redirected go to it. Started from the Start
    // menu there is none, and none is opened.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    const auto openConsole = [] {
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    // Outputs redirected to a file or a pipe are kept.
    if (!usable(::GetStdHandle(STD_OUTPUT_HANDLE)))
        ::SetStdHandle(STD_OUTPUT_HANDLE, openConsole());
    if (!usable(::GetStdHandle(STD_ERROR_HANDLE)))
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
