#include "app/commandline.h"

#include "base/programarguments.h"
#include "base/standardstreams.h"
#include "gui/studymistaketexts.h"
#include "questionnaire/jsonpositions.h"
#include "questionnaire/study.h"
#include "questionnaire/studyplaces.h"

#include <QCommandLineParser>
#include <QDir>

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

QString describeQuestionnaire(const StudyQuestionnaire* questionnaire)
{
    if (!questionnaire)
        return QStringLiteral("removed");
    const QuestionnaireDefinition& d = questionnaire->definition;
    QString text = QStringLiteral("button %1, code %2, %3 %4")
                       .arg(jsonQuoted(questionnaire->button.text), d.type)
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

// What --check-study prints of a study that can be used.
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
    }
    text += QStringLiteral("Questionnaires:\n");
    for (QuestionnaireRole role : AllQuestionnaireRoles) {
        text += QStringLiteral("  %1: %2\n")
                    .arg(roleName(role), describeQuestionnaire(study.questionnaire(role)));
    }
    if (study.questionnaire(QuestionnaireRole::Break)) {
        text += QStringLiteral("Break question: %1\n").arg(jsonQuoted(study.breakQuestion.text));
    } else {
        text += QStringLiteral("Break question: none, the break questionnaire is removed\n");
    }
    if (study.reminders.isEmpty()) {
        text += QStringLiteral("Reminders: none\n");
        return text;
    }
    text += QStringLiteral("Reminders:\n");
    for (const StudyReminder& reminder : study.reminders) {
        text
            += QStringLiteral("  %1: %2 opens %3 on %4, skipIfSavedToday %5")
                   .arg(reminder.time, jsonQuoted(reminder.question.text), roleName(reminder.opens),
                       reminder.opensOnYes ? QStringLiteral("\"yes\"") : QStringLiteral("\"no\""),
                       reminder.skipIfSavedToday ? QStringLiteral("true")
                                                 : QStringLiteral("false"));
        if (!reminder.lateUntil.isEmpty())
            text += QStringLiteral(", lateUntil %1").arg(reminder.lateUntil);
        text += u'\n';
    }
    return text;
}

CommandLineOutcome checkStudy(const QString& file, const QStringList& candidates)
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
        outcome.standardError = StudyMistakeTexts::englishMessage(*load.mistake) + u'\n';
        return outcome;
    }
    outcome.exitStatus = 0;
    outcome.standardOutput = heading + describeStudy(load.study);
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
    // Listed first: the help's last lines stay those of --help and --version.
    parser.addOptions({checkStudyOption, startInOption, helpOption, versionOption});

    const QString tryHelp
        = QStringLiteral("Try '%1 --help' for more information.\n").arg(programName);
    if (!parser.parse(arguments)) {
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
        return checkStudy(file.isEmpty() ? QString() : file.constFirst(), studyCandidates);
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
