/*
 * Takes the arguments from the process's UTF-16 command line, so characters outside the local code
 * page survive, and falls back to argv only when the splitting fails.
 */
#include "base/programarguments.h"

#include <windows.h>

#include <shellapi.h>

namespace zelto {

QStringList programArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    QStringList arguments;
    if (!wide) {
        for (int i = 0; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return arguments;
    }
    arguments.reserve(count);
    for (int i = 0; i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

} // namespace zelto
