/*
 * Reads the calling thread's last Win32 error code and turns such a code into text that fits
 * inside a sentence.
 */
#include "base/systemerror.h"

#include <windows.h>

namespace zelto {

int lastSystemError()
{
    return int(::GetLastError());
}

QString systemErrorText(int code)
{
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast; LocalFree releases it below.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message;
    if (length > 0 && text)
        message = QString::fromWCharArray(text, int(length)).trimmed();
    if (text)
        ::LocalFree(text);
    if (message.isEmpty())
        return QStringLiteral("system error %1").arg(code);
    // "Access is denied." reads "Access is denied" inside a sentence.
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message;
}

} // namespace zelto
