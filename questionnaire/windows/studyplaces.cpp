#include "questionnaire/studyplaces.h"

#include <QDir>

#include <windows.h>

#include <shlobj.h>

namespace zelto::studyplaces {

namespace {

// The folder an environment variable names (as the participant's session
// sets %APPDATA% and %ProgramData%), or else the system's known folder.
QString folder(const char* variable, const KNOWNFOLDERID& known)
{
    const QString named = qEnvironmentVariable(variable);
    if (!named.isEmpty() && !QDir::isRelativePath(named))
        return QDir::fromNativeSeparators(named);
    wchar_t* path = nullptr;
    QString found;
    if (SUCCEEDED(::SHGetKnownFolderPath(known, 0, nullptr, &path)))
        found = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    ::CoTaskMemFree(path);
    return found;
}

} // namespace

QString userFile()
{
    return folder("APPDATA", FOLDERID_RoamingAppData) + QStringLiteral("/zelto/study.json");
}

QString computerFile()
{
    return folder("ProgramData", FOLDERID_ProgramData) + QStringLiteral("/zelto/study.json");
}

QString described()
{
    return QStringLiteral(
        ".\\study.json, %APPDATA%\\zelto\\study.json, %ProgramData%\\zelto\\study.json");
}

} // namespace zelto::studyplaces
