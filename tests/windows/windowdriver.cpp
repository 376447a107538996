// zelto-windowdriver: works a program's window from outside, as a person
// does, for the end-to-end test under Wine (tests/windows/endtoend.py).
//
//   zelto-windowdriver wait TITLE SECONDS    a top-level window of that title shows
//   zelto-windowdriver click TITLE X Y       a left click at X,Y of its client area
//   zelto-windowdriver key TITLE KEY         presses KEY (down, up, tab, space)
//                                            in it, where its keyboard focus is
//   zelto-windowdriver close TITLE           closes it, as its close button does
//   zelto-windowdriver run PROGRAM [ARG...]  runs PROGRAM in this console and
//                                            ends with its exit status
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
    std::fputs("usage: zelto-windowdriver wait TITLE SECONDS | click TITLE X Y | "
               "key TITLE KEY | close TITLE | run PROGRAM [ARG...]\n",
        stderr);
    return 2;
}

// Ctrl+C in the console is the program's to act on; the driver only waits.
BOOL WINAPI keepRunning(DWORD)
{
    return TRUE;
}

// Runs a program as a console's user does, in this console with these
// outputs, and hands on its exit status.
int run(int argc, char** argv)
{
    std::wstring commandLine;
    for (int i = 2; i < argc; ++i) {
        if (!commandLine.empty())
            commandLine += L' ';
        commandLine += L'"' + wide(argv[i]) + L'"';
    }
    ::SetConsoleCtrlHandler(keepRunning, TRUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
            &startup, &process)) {
        std::fprintf(
            stderr, "zelto-windowdriver: cannot start %s (error %lu)\n", argv[2], ::GetLastError());
        return 2;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return int(status);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    if (command == "run")
        return run(argc, argv);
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
    if (command == "key" && argc == 4) {
        const std::string key = argv[3];
        const WPARAM code = key == "down" ? VK_DOWN
            : key == "up"                 ? VK_UP
            : key == "tab"                ? VK_TAB
            : key == "space"              ? VK_SPACE
                                          : 0;
        if (code == 0)
            return usage();
        const UINT scan = ::MapVirtualKeyW(UINT(code), MAPVK_VK_TO_VSC);
        ::PostMessageW(window, WM_KEYDOWN, code, LPARAM(1 | (scan << 16)));
        ::PostMessageW(window, WM_KEYUP, code, LPARAM(1 | (scan << 16) | (3u << 30)));
        return 0;
    }
    if (command == "close" && argc == 3) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return usage();
}
