#include "childprocess.h"

#include "app/instancesystem.h"

#include <QLocalSocket>
#include <QProcess>

#include <windows.h>

namespace childprocess {

namespace {

// Console control events travel only between processes of one console. A
// test that CTest or Wine started may have none that carries them, so it
// makes one of its own, hidden, for its children to attach to; its own
// standard handles stay where they were.
void shareAConsole()
{
    static const bool shared = [] {
        if (::GetConsoleWindow())
            return true;
        const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
        HANDLE kept[3];
        for (int i = 0; i < 3; ++i)
            kept[i] = ::GetStdHandle(streams[i]);
        ::FreeConsole();
        const bool made = ::AllocConsole();
        for (int i = 0; i < 3; ++i)
            ::SetStdHandle(streams[i], kept[i]);
        if (made)
            ::ShowWindow(::GetConsoleWindow(), SW_HIDE);
        return made;
    }();
    if (!shared)
        qWarning("no console for the children: the interrupt cannot reach them");
}

} // namespace

void prepareInterrupt(QProcess& child)
{
    shareAConsole();
    // A process group of its own: an event sent to the group reaches this
    // child and no other process of the console.
    child.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->flags |= CREATE_NEW_PROCESS_GROUP;
    });
}

bool interrupt(QProcess& child)
{
    const DWORD group = DWORD(child.processId());
    if (group == 0)
        return false;
    // Windows sends Ctrl+Break to a process group; Wine sends only Ctrl+C to
    // one. The program takes both for the interrupt.
    return ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, group)
        || ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, group);
}

QString socketFile(const QString&)
{
    return QString();
}

bool listensForLaterStarts(const QString& instanceDir)
{
    // A connection that sends nothing asks the program for nothing.
    QLocalSocket socket;
    socket.connectToServer(zelto::instancesystem::serverName(instanceDir));
    const bool listening = socket.waitForConnected(200);
    socket.abort();
    return listening;
}

bool displayCanBeAbsent()
{
    return false;
}

} // namespace childprocess
