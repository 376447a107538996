// zelto-autostart for Windows: makes the ZELTO Research Tool start when this
// user logs in, or stops that, as the Debian package's zelto-autostart does.
// The start is a value under HKCU\Software\Microsoft\Windows\CurrentVersion\Run
// that starts zelto.exe (beside this program) in Documents\ZELTO, so that
// the recordings land in Documents\ZELTO\DATA and a study file there is used.
//
//   zelto-autostart enable|disable|status
#include "base/programarguments.h"
#include "base/standardstreams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// QSettings opens this path as a registry key because main() asks for NativeFormat.
const QString RunKey
    = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// enable, disable and status find the value by this name alone. After a change of name, disable
// would no longer find a value stored under the former one, which would go on starting the
// program.
const QString ValueName = QStringLiteral("ZELTO Research Tool");

void print(zelto::StandardStream stream, const QString& text)
{
    zelto::writeStandardStream(stream, (text + u'\n').toUtf8(), true);
}

// The name only fills in the messages. The key is the current user's own whatever USERNAME holds,
// so a missing variable changes no setting.
QString userName()
{
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? QStringLiteral("this user") : name;
}

// Documents\ZELTO of this user: where the program runs when it starts at login.
QString workingFolder()
{
    // Only the path is built here; no folder is created. enable stores the result in the registry,
    // so if Documents moves later, enable has to run again to store the new place.
    return QDir::toNativeSeparators(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("ZELTO")));
}

int usage(zelto::StandardStream stream, int status)
{
    print(stream,
        QStringLiteral("Usage: zelto-autostart enable|disable|status\n"
                       "  enable   start zelto at every login of this user (%1); it records into "
                       "%2\\DATA\\\n"
                       "  disable  stop starting it at login\n"
                       "  status   say whether it starts at login")
            .arg(userName(), workingFolder()));
    return status;
}

} // namespace

// Ends with 0 when the command was carried out, 1 when the program or the registry stood in the
// way, and 2 on bad arguments.
int main(int argc, char** argv)
{
    zelto::connectStandardStreams();
    QCoreApplication app(argc, argv);
    const QStringList arguments = zelto::programArguments(argc, argv);
    // value(1) gives an empty string when there is no command, which matches no branch and ends in
    // the usage text.
    const QString command = arguments.value(1);
    QSettings run(RunKey, QSettings::NativeFormat);

    if (command == QLatin1String("enable") && arguments.size() == 2) {
        const QString program
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zelto.exe"));
        // Checked before anything is written, so that a login never gets a new value naming a
        // program that is not there.
        if (!QFileInfo(program).isFile()) {
            print(zelto::StandardStream::Error,
                QStringLiteral("zelto-autostart: %1 is missing; install ZELTO again")
                    .arg(QDir::toNativeSeparators(program)));
            return 1;
        }
        // The quotes keep paths with spaces whole. Both paths go into one arg() call, which
        // replaces them in a single pass, so a percent sign and digit within a path stay as they
        // are.
        const QString commandLine = QStringLiteral("\"%1\" --start-in \"%2\"")
                                        .arg(QDir::toNativeSeparators(program), workingFolder());
        run.setValue(ValueName, commandLine);
        run.sync();
        // setValue() returns nothing, so a refused write shows only in the status after sync().
        if (run.status() != QSettings::NoError) {
            print(zelto::StandardStream::Error,
                QStringLiteral("zelto-autostart: cannot write the value \"%1\" under %2; zelto "
                               "does not start at login")
                    .arg(ValueName, RunKey));
            return 1;
        }
        print(zelto::StandardStream::Output,
            QStringLiteral("zelto starts at the next login of %1 and records into %2\\DATA\\ "
                           "(the value \"%3\" under %4)")
                .arg(userName(), workingFolder(), ValueName, RunKey));
        return 0;
    }
    if (command == QLatin1String("disable") && arguments.size() == 2) {
        // A value that is already absent counts as success, so disable can be run repeatedly.
        if (!run.contains(ValueName)) {
            print(zelto::StandardStream::Output,
                QStringLiteral("zelto was not started at login of %1; nothing to do")
                    .arg(userName()));
            return 0;
        }
        run.remove(ValueName);
        run.sync();
        // The value is looked up again after the removal, so success is reported only when it is
        // really gone.
        if (run.status() != QSettings::NoError || run.contains(ValueName)) {
            print(zelto::StandardStream::Error,
                QStringLiteral("zelto-autostart: cannot remove the value \"%1\" under %2; zelto "
                               "still starts at login")
                    .arg(ValueName, RunKey));
            return 1;
        }
        print(zelto::StandardStream::Output,
            QStringLiteral("zelto no longer starts at login of %1 (removed the value \"%2\" under "
                           "%3)")
                .arg(userName(), ValueName, RunKey));
        return 0;
    }
    if (command == QLatin1String("status") && arguments.size() == 2) {
        // Reports the stored command line without checking that its program still exists. Both
        // answers end with 0, so a script has to read the text.
        if (run.contains(ValueName))
            print(zelto::StandardStream::Output,
                QStringLiteral("enabled: %1").arg(run.value(ValueName).toString()));
        else
            print(zelto::StandardStream::Output, QStringLiteral("disabled"));
        return 0;
    }
    if ((command == QLatin1String("-h") || command == QLatin1String("--help"))
        && arguments.size() == 2)
        return usage(zelto::StandardStream::Output, 0);
    // Unknown commands, a missing command and surplus arguments all end here; "enable now", for
    // example, changes nothing.
    return usage(zelto::StandardStream::Error, 2);
}
