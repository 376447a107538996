/*
 * Reads the calling thread's name back from Windows as UTF-8, and gives an empty array when the
 * system function is missing or fails.
 */
#include "systemthreadname.h"

#include <QString>

#include <windows.h>

QByteArray currentSystemThreadName()
{
    // Looked up as the program looks up SetThreadDescription
    // (base/windows/threadname.cpp): older Windows lacks it.
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    static const auto getDescription = reinterpret_cast<GetDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    PWSTR description = nullptr;
    if (!getDescription || FAILED(getDescription(::GetCurrentThread(), &description)))
        return {};
    // Copied before LocalFree, because the system allocated the description and the caller must
    // release it.
    const QByteArray name = QString::fromWCharArray(description).toUtf8();
    ::LocalFree(description);
    return name;
}
