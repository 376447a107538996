#include "app/commandline.h"

#include <QCommandLineParser>

#include <cstdio>

#ifndef ZELTO_VERSION
#error "ZELTO_VERSION must be defined by the build"
#endif

namespace zelto {

namespace {

const QString programName = QStringLiteral("zelto");

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLineOutcome readCommandLine(const QStringList& arguments)
{
    CommandLineOutcome outcome;
    // The window is the whole interface: without arguments nothing here may
    // differ from a plain start.
    if (arguments.size() <= 1)
        return outcome;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ZELTO Research Tool. Reads the seat cushion's readings from a serial "
                       "port, shows the live behaviour label, records every reading under DATA/ "
                       "in the working folder, runs the study's questionnaires and reminds the "
                       "participant twice a day. Start it without options to open its window."));
    // Own help and version options instead of Qt's: those show Qt's display
    // options too, which need an application object, and the program takes none.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Shows this help and ends with status 0."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Shows the version and ends with status 0."));
    parser.addOptions({helpOption, versionOption});

    const QString tryHelp
        = QStringLiteral("Try '%1 --help' for more information.\n").arg(programName);
    if (!parser.parse(arguments)) {
        outcome.exitStatus = 2;
        outcome.standardError
            = programName + QStringLiteral(": ") + parser.errorText() + u'\n' + tryHelp;
        return outcome;
    }
    if (!parser.positionalArguments().isEmpty()) {
        outcome.exitStatus = 2;
        outcome.standardError
            = QStringLiteral("%1: unexpected argument \"%2\"; the program takes no arguments\n")
                  .arg(programName, parser.positionalArguments().constFirst())
            + tryHelp;
        return outcome;
    }
    if (parser.isSet(helpOption)) {
        // Qt's usage line names the application object's program path, or a
        // placeholder when there is none: name the program as it is typed.
        QString text = parser.helpText();
        text.replace(
            0, text.indexOf(u'\n'), QStringLiteral("Usage: %1 [options]").arg(programName));
        outcome.exitStatus = 0;
        outcome.standardOutput = text
            + QStringLiteral("\nAny other option or argument ends with a message and status 2.\n");
    } else if (parser.isSet(versionOption)) {
        outcome.exitStatus = 0;
        outcome.standardOutput
            = QStringLiteral("%1 %2\n").arg(programName, QStringLiteral(ZELTO_VERSION));
    }
    return outcome;
}

std::optional<int> handleCommandLine(int argc, char** argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineOutcome outcome = readCommandLine(arguments);
    if (!outcome.standardOutput.isEmpty())
        print(stdout, outcome.standardOutput);
    if (!outcome.standardError.isEmpty())
        print(stderr, outcome.standardError);
    return outcome.exitStatus;
}

} // namespace zelto
