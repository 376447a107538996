#include "base/threadname.h"

#include <QString>

#include <windows.h>

namespace zelto {

void nameCurrentThread(const char* name)
{
    // SetThreadDescription came with Windows 10 (1607): looked up, so the
    // program also starts where it is missing.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto setDescription = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (!setDescription)
        return;
    const std::wstring wide = QString::fromUtf8(name).toStdWString();
    setDescription(::GetCurrentThread(), wide.c_str());
}

} // namespace zelto
