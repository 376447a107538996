#include "outputcapture.h"

#include <io.h>
#include <windows.h>

// The program writes to the standard handle it finds at each write
// (base/windows/standardstreams.cpp), so putting another handle in its
// place captures it.
void OutputCapture::redirect()
{
    const DWORD which = m_stream == Stream::Stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    m_saved = reinterpret_cast<qintptr>(::GetStdHandle(which));
    ::SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(m_file.handle())));
}

void OutputCapture::restore()
{
    const DWORD which = m_stream == Stream::Stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    ::SetStdHandle(which, reinterpret_cast<HANDLE>(m_saved));
}
