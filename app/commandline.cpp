#include "app/commandline.h"

#include "app/bundledfonts.h"
#include "app/language.h"

#include "base/programarguments.h"
#include "base/standardstreams.h"
#include "gui/builtinstudytexts.h"
#include "gui/studymistaketexts.h"
#include "gui/studytextfit.h"
#include "questionnaire/catalogue.h"
#include "questionnaire/jsonpositions.h"
#include "questionnaire/study.h"
#include "questionnaire/studyfile.h"
#include "questionnaire/studyplaces.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifndef ZELTO_VERSION
#error "ZELTO_VERSION must be defined by the build"
#endif

namespace zelto {

namespace {

const QString programName = QStringLiteral("zelto");

void print(StandardStream stream, const QString& text)
{
    writeStandardStream(stream, text.toUtf8(), true);
}

// A text as the participant reads it, and the English it is translated from
// where the window shows it translated.
QString describeShown(const StudyText& text)
{
    const QString seen = shown(text);
    if (seen == text.text)
        return jsonQuoted(seen);
    return QStringLiteral("%1 (in English %2)").arg(jsonQuoted(seen), jsonQuoted(text.text));
}

QString describeQuestionnaire(const StudyQuestionnaire* questionnaire)
{
    if (!questionnaire)
        return QStringLiteral("removed");
    const QuestionnaireDefinition& d = questionnaire->definition;
    QString text = QStringLiteral("button %1, code %2, %3 %4")
                       .arg(describeShown(questionnaire->button), d.type)
                       .arg(d.sliderQuestions.size())
                       .arg(d.sliderQuestions.size() == 1 ? QStringLiteral("slider")
                                                          : QStringLiteral("sliders"));
    if (!d.choices.isEmpty())
        text += QStringLiteral(", a choice of %1 options").arg(d.choices.size());
    if (d.asksBreakTimes)
        text += QStringLiteral(", asks the break times");
    if (questionnaire->builtIn)
        text += QStringLiteral(" (built-in)");
    return text;
}

// What --check-study prints of a study that can be used: what the
// participant will see, in the language installed.
QString describeStudy(const Study& study)
{
    QString text
        = QStringLiteral("Study: %1\n")
              .arg(study.name.isEmpty() ? QStringLiteral("(no name)") : jsonQuoted(study.name));
    text += QStringLiteral("Language: %1\n").arg(study.language);
    if (study.port == QLatin1String("auto")) {
        text += QStringLiteral("Port: auto, the one USB serial adapter plugged in, connected at "
                               "start\n");
    } else if (!study.port.isEmpty()) {
        text += QStringLiteral("Port: %1, connected at start\n").arg(jsonQuoted(study.port));
    } else {
        text += QStringLiteral("Port: none, the participant connects by hand\n");
    }
    text += QStringLiteral("Questionnaires:\n");
    for (QuestionnaireRole role : AllQuestionnaireRoles) {
        text += QStringLiteral("  %1: %2\n")
                    .arg(roleName(role), describeQuestionnaire(study.questionnaire(role)));
    }
    if (study.questionnaire(QuestionnaireRole::Break)) {
        text += QStringLiteral("Break question: %1\n").arg(describeShown(study.breakQuestion));
    } else {
        text += QStringLiteral("Break question: none, the break questionnaire is removed\n");
    }
    if (study.reminders.isEmpty()) {
        text += QStringLiteral("Reminders: none\n");
        return text;
    }
    text += QStringLiteral("Reminders:\n");
    for (const StudyReminder& reminder : study.reminders) {
        text += QStringLiteral("  %1: %2 opens %3 on %4, skipIfSavedToday %5")
                    .arg(reminder.time, describeShown(reminder.question), roleName(reminder.opens),
                        reminder.opensOnYes ? QStringLiteral("\"yes\"") : QStringLiteral("\"no\""),
                        reminder.skipIfSavedToday ? QStringLiteral("true")
                                                  : QStringLiteral("false"));
        if (!reminder.lateUntil.isEmpty())
            text += QStringLiteral(", lateUntil %1").arg(reminder.lateUntil);
        text += u'\n';
    }
    return text;
}

// The line of a check whose button texts could not be measured, and why;
// with --strict it is a mistake.
QString notMeasuredLine(bool strict, const QString& why)
{
    return QStringLiteral("%1: the button texts could not be measured: %2\n")
        .arg(strict ? QStringLiteral("Mistake (--strict)") : QStringLiteral("Note"), why);
}

// The command line of an application object that --check-study makes for
// itself: the program's name, and the offscreen platform when `offscreen`.
// Sets `argc`, which Qt keeps a reference to: it must outlive the object.
char** checkArguments(int& argc, bool offscreen)
{
    static char program[] = "zelto";
    static char platformOption[] = "-platform";
    static char offscreenPlatform[] = "offscreen";
    static char* plain[] = {program, nullptr};
    static char* onOffscreen[] = {program, platformOption, offscreenPlatform, nullptr};
    argc = offscreen ? 3 : 1;
    return offscreen ? onOffscreen : plain;
}

// What --check-study has to say when the platform it measures on cannot
// start: the summary, told before the process ends.
struct MeasuringStart {
    QString summary;
    bool strict = false;
};
MeasuringStart* measuringStart = nullptr;

// Qt's own lines stay out of the check's output; a platform that cannot
// start (no offscreen plugin beside the program) ends the check with the
// summary and a note that nothing was measured, instead of an abort.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg || !measuringStart)
        return;
    print(StandardStream::Output, measuringStart->summary);
    print(StandardStream::Error, notMeasuredLine(measuringStart->strict, message.trimmed()));
    std::fflush(nullptr);
    std::_Exit(measuringStart->strict ? 2 : 0);
}

// Whether Qt would find its offscreen platform: without it, a platform start
// ends the process. Looked for where the program's plugins are (beside it,
// as qt.conf says, or where Qt was installed).
bool offscreenPlatformPresent()
{
    static int argc = 0;
    char** argv = checkArguments(argc, false);
    const QCoreApplication probe(argc, argv);
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir platforms(path + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("*qoffscreen*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// What --check-study says of a study that can be used: its summary, and a
// line on standard error for each text the participant would see cut off.
// Measures with the window's own fonts, on the offscreen platform when the
// program has no application object yet, so no display is needed.
void describeAndMeasure(const Study& study, bool strict, CommandLineOutcome& outcome)
{
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance() && !offscreenPlatformPresent()) {
        qInstallMessageHandler(previous);
        static int argc = 0;
        char** argv = checkArguments(argc, false);
        QCoreApplication core(argc, argv);
        InterfaceLanguage language;
        language.install(core, study.language);
        outcome.standardOutput += describeStudy(study);
        outcome.standardError += notMeasuredLine(
            strict, QStringLiteral("Qt's offscreen platform is not beside the program"));
        outcome.exitStatus = strict ? 2 : 0;
        return;
    }
    if (!QCoreApplication::instance()) {
        MeasuringStart start{outcome.standardOutput + describeStudy(study), strict};
        measuringStart = &start;
        static int argc = 0;
        char** argv = checkArguments(argc, true);
        ownApp = std::make_unique<QApplication>(argc, argv);
        measuringStart = nullptr;
        addBundledFonts();
    }
    QString lines;
    {
        InterfaceLanguage language;
        language.install(*QCoreApplication::instance(), study.language);
        outcome.standardOutput += describeStudy(study);
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            for (const TextTooWide& text : buttonTextsTooWide(study)) {
                lines += QStringLiteral("%1: the %2 button's text %3 is %4 pixels wide; the button "
                                        "keeps its size and has room for %5, so the text is cut "
                                        "off\n")
                             .arg(strict ? QStringLiteral("Mistake (--strict)")
                                         : QStringLiteral("Warning"),
                                 roleName(text.role), jsonQuoted(text.text))
                             .arg(text.width)
                             .arg(text.room);
            }
        }
    }
    ownApp.reset();
    qInstallMessageHandler(previous);
    outcome.standardError += lines;
    outcome.exitStatus = strict && !lines.isEmpty() ? 2 : 0;
}

CommandLineOutcome checkStudy(const QString& file, const QStringList& candidates, bool strict)
{
    CommandLineOutcome outcome;
    QString path = file;
    QString heading;
    if (path.isEmpty()) {
        path = findStudyFile(candidates);
        if (path.isEmpty()) {
            heading = QStringLiteral("No study file: none of %1 exists, so the built-in study is "
                                     "used.\n")
                          .arg(candidates.join(QStringLiteral(", ")));
        }
    }
    StudyLoad load;
    if (path.isEmpty()) {
        load.study = builtInStudy();
    } else {
        load = loadStudyFile(path);
        heading = QStringLiteral("Study file: %1\n").arg(path);
    }
    if (!load.ok()) {
        outcome.exitStatus = 2;
        outcome.standardError = StudyMistakeTexts::teamMessage(*load.mistake) + u'\n';
        return outcome;
    }
    outcome.standardOutput = heading;
    describeAndMeasure(load.study, strict, outcome);
    return outcome;
}

// Makes `folder` when missing and the working folder.
bool startIn(const QString& folder)
{
    return QDir().mkpath(folder) && QDir::setCurrent(folder);
}

} // namespace

CommandLineOutcome readCommandLine(const QStringList& arguments)
{
    return readCommandLine(arguments, studyFileCandidates());
}

CommandLineOutcome readCommandLine(const QStringList& arguments, const QStringList& studyCandidates)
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
    const QCommandLineOption checkStudyOption(QStringLiteral("check-study"),
        QStringLiteral("Checks the study file named after it, or else the one the program would "
                       "use (%1), prints a summary and ends with status 0, or prints the mistake "
                       "and ends with status 2.")
            .arg(studyplaces::described()));
    const QCommandLineOption startInOption(QStringLiteral("start-in"),
        QStringLiteral("Starts the program in the folder named after it, made when missing, so "
                       "that DATA/ and a study.json are there (the Windows Start menu entry and "
                       "the start at login use it)."));
    const QCommandLineOption strictOption(QStringLiteral("strict"),
        QStringLiteral("With --check-study: a text the participant would see cut off is a "
                       "mistake too, status 2, not only a warning."));
    // Listed first: the help's last lines stay those of --help and --version.
    parser.addOptions({checkStudyOption, strictOption, startInOption, helpOption, versionOption});

    const QString tryHelp
        = QStringLiteral("Try '%1 --help' for more information.\n").arg(programName);
    // --check-study=FILE as --check-study FILE.
    QStringList split;
    for (const QString& argument : arguments) {
        const QString joined = QStringLiteral("--check-study=");
        if (argument.startsWith(joined) && argument.size() > joined.size())
            split << argument.left(joined.size() - 1) << argument.mid(joined.size());
        else
            split << argument;
    }
    if (!parser.parse(split)) {
        outcome.exitStatus = 2;
        outcome.standardError
            = programName + QStringLiteral(": ") + parser.errorText() + u'\n' + tryHelp;
        return outcome;
    }
    const bool answering = parser.isSet(helpOption) || parser.isSet(versionOption);
    const bool checkingStudy = parser.isSet(checkStudyOption) && !answering;
    const bool startingIn = parser.isSet(startInOption) && !answering;
    if (checkingStudy && startingIn) {
        outcome.exitStatus = 2;
        outcome.standardError
            = QStringLiteral("%1: --start-in and --check-study go apart\n").arg(programName)
            + tryHelp;
        return outcome;
    }
    if (parser.isSet(strictOption) && !checkingStudy && !answering) {
        outcome.exitStatus = 2;
        outcome.standardError
            = QStringLiteral("%1: --strict goes with --check-study\n").arg(programName) + tryHelp;
        return outcome;
    }
    if (startingIn && parser.positionalArguments().isEmpty()) {
        outcome.exitStatus = 2;
        outcome.standardError
            = QStringLiteral("%1: --start-in names the folder after it\n").arg(programName)
            + tryHelp;
        return outcome;
    }
    const qsizetype argumentsAllowed = checkingStudy || startingIn ? 1 : 0;
    if (parser.positionalArguments().size() > argumentsAllowed) {
        outcome.exitStatus = 2;
        outcome.standardError
            = QStringLiteral("%1: unexpected argument \"%2\"; %3\n")
                  .arg(programName, parser.positionalArguments().at(argumentsAllowed),
                      checkingStudy    ? QStringLiteral("--check-study takes one file")
                          : startingIn ? QStringLiteral("--start-in takes one folder")
                                       : QStringLiteral("the program takes no arguments"))
            + tryHelp;
        return outcome;
    }
    if (startingIn) {
        // The program starts: in that folder.
        outcome.workingFolder = parser.positionalArguments().constFirst();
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
    } else if (checkingStudy) {
        const QStringList file = parser.positionalArguments();
        return checkStudy(file.isEmpty() ? QString() : file.constFirst(), studyCandidates,
            parser.isSet(strictOption));
    }
    return outcome;
}

std::optional<int> handleCommandLine(int argc, char** argv)
{
    const CommandLineOutcome outcome = readCommandLine(programArguments(argc, argv));
    if (!outcome.standardOutput.isEmpty())
        print(StandardStream::Output, outcome.standardOutput);
    if (!outcome.standardError.isEmpty())
        print(StandardStream::Error, outcome.standardError);
    if (!outcome.workingFolder.isEmpty() && !startIn(outcome.workingFolder)) {
        print(StandardStream::Error,
            QStringLiteral("%1: cannot start in %2: the folder cannot be made or entered\n")
                .arg(programName, QDir::toNativeSeparators(outcome.workingFolder)));
        return 2;
    }
    return outcome.exitStatus;
}

} // namespace zelto
