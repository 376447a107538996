#include "stdoutpipe.h"

#include <algorithm>

#include <windows.h>

namespace {

HANDLE handle(qintptr end)
{
    return reinterpret_cast<HANDLE>(end);
}

} // namespace

// The program writes to the standard handle it finds at each write
// (base/windows/standardstreams.cpp), so the pipe's write end put in its
// place gets the lines. Anonymous pipes block a writer that finds them full.
StdoutPipe::StdoutPipe()
{
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // A small buffer, so it fills after a few dozen lines.
    if (!::CreatePipe(&readEnd, &writeEnd, nullptr, 4096))
        return;
    m_readEnd = reinterpret_cast<qintptr>(readEnd);
    m_writeEnd = reinterpret_cast<qintptr>(writeEnd);
    m_saved = reinterpret_cast<qintptr>(::GetStdHandle(STD_OUTPUT_HANDLE));
    m_redirected = ::SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
}

StdoutPipe::~StdoutPipe()
{
    restore();
    drain();
    ::CloseHandle(handle(m_readEnd));
    ::CloseHandle(handle(m_writeEnd));
}

void StdoutPipe::restore()
{
    if (!m_redirected)
        return;
    ::SetStdHandle(STD_OUTPUT_HANDLE, handle(m_saved));
    m_redirected = false;
}

QByteArray StdoutPipe::drain()
{
    QByteArray bytes;
    char buffer[65536];
    // Only what is there already: a read of an empty pipe would wait.
    DWORD waiting = 0;
    while (
        ::PeekNamedPipe(handle(m_readEnd), nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        DWORD got = 0;
        if (!::ReadFile(
                handle(m_readEnd), buffer, std::min<DWORD>(waiting, sizeof buffer), &got, nullptr)
            || got == 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    m_read += bytes;
    return bytes;
}

void failWritesToClosedOutputs()
{
}
