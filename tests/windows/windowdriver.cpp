// zelto-windowdriver: works a program's window from outside, as a person
// does, for the end-to-end test under Wine (tests/windows/endtoend.py).
//
//   zelto-windowdriver wait TITLE SECONDS    a top-level window of that title shows
//   zelto-windowdriver click TITLE X Y       a left click at X,Y of its client area
//   zelto-windowdriver close TITLE           closes it, as its close button does
//
// Exit status 0 when it was done, 1 when there is no such window, 2 on bad
// arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring wide(const char* text)
{
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring result(size_t(length > 0 ? length - 1 : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), length);
    return result;
}

HWND findWindow(const char* title, double seconds)
{
    const std::wstring name = wide(title);
    const ULONGLONG until = ::GetTickCount64() + ULONGLONG(seconds * 1000);
    for (;;) {
        if (HWND window = ::FindWindowW(nullptr, name.c_str()))
            return window;
        if (::GetTickCount64() >= until)
            return nullptr;
        ::Sleep(50);
    }
}

int usage()
{
    std::fputs(
        "usage: zelto-windowdriver wait TITLE SECONDS | click TITLE X Y | close TITLE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    if (command == "wait" && argc == 4)
        return findWindow(argv[2], std::atof(argv[3])) ? 0 : 1;
    HWND window = findWindow(argv[2], 10);
    if (!window) {
        std::fprintf(stderr, "zelto-windowdriver: no window \"%s\"\n", argv[2]);
        return 1;
    }
    if (command == "click" && argc == 5) {
        const LPARAM at = MAKELPARAM(std::atoi(argv[3]), std::atoi(argv[4]));
        // The pointer comes to the place first, as a mouse brings it there.
        ::PostMessageW(window, WM_MOUSEMOVE, 0, at);
        ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(window, WM_LBUTTONUP, 0, at);
        return 0;
    }
    if (command == "close" && argc == 3) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return usage();
}
