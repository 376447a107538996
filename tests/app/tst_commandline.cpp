// The participant's program's command line: no arguments start the program,
// --help and --version answer without a display, anything else is refused.
#include "app/commandline.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zelto;

namespace {

// ZELTO_VERSION has to be defined by the build as a quoted string: the compiler joins it to its
// neighbours, so the expected text follows the version the tests were built with.
const QString versionLine = QStringLiteral("zelto " ZELTO_VERSION "\n");

// Both macros must expand to quoted strings. The expected texts below contain these paths letter
// for letter, so the program has to print a path just as it was given.
const QString StudiesFolder = QStringLiteral(ZELTO_STUDIES_DIR);
const QString ExampleFile = QStringLiteral(ZELTO_STUDY_EXAMPLE);
const QString GoodStudy = StudiesFolder + QStringLiteral("/good/replaced-removed-unchanged.json");
const QString BrokenStudy = StudiesFolder + QStringLiteral("/broken/unknown-top-key.json");
// The part of the message after "cannot be used: ". It lists the permitted top-level keys in
// order, so a key added to the study format changes this text and its copy in the last row of
// installedProgramChecksStudyWithoutDisplay_data.
const QString BrokenStudyLine = QStringLiteral(
    "line 3, column 3: unknown key \"reminder\" (the keys here are: $schema, study, language, "
    "questionnaires, breakQuestion, reminders, port).\n");

// What --check-study prints of the built-in study, after its first line.
const QString BuiltInSummary = QStringLiteral(
    "Study: \"ZELTO seat cushion study\"\n"
    "Language: en\n"
    "Port: none, the participant connects by hand\n"
    "Questionnaires:\n"
    "  startOfResearch: button \"Start of Research\", code SOR, 8 sliders (built-in)\n"
    "  startOfWork: button \"Start of Work\", code SOD, 6 sliders (built-in)\n"
    "  break: button \"Break\", code Break, 3 sliders, a choice of 5 options, asks the break "
    "times (built-in)\n"
    "  endOfWork: button \"End of Work\", code EOD, 4 sliders (built-in)\n"
    "  endOfResearch: button \"End of Research\", code EOR, 6 sliders, a choice of 4 options "
    "(built-in)\n"
    "Break question: \"Hi, did you just take a break?\"\n"
    "Reminders:\n"
    "  10:03:50: \"Goodmorning! Have you already completed today's 'Start of Work' "
    "questionnaire?\" opens startOfWork on \"no\", skipIfSavedToday false\n"
    "  16:30:00: \"Hi! Is your workday almost over and would  \\n you like to fill in the 'End "
    "of Work' questionnaire?\" opens endOfWork on \"yes\", skipIfSavedToday false\n");

// Shows the three fates of a questionnaire in a study file: one the file leaves alone keeps the
// "(built-in)" mark, one it replaces loses the mark, and one it takes out is still listed, as
// "removed".
const QString GoodSummary = QStringLiteral(
    "Study: \"Sit less at work, pilot\"\n"
    "Language: en\n"
    "Port: none, the participant connects by hand\n"
    "Questionnaires:\n"
    "  startOfResearch: button \"Start of Research\", code SOR, 8 sliders (built-in)\n"
    "  startOfWork: button \"Morning\", code MORNING, 2 sliders, a choice of 3 options\n"
    "  break: button \"Pause\", code Break, 3 sliders, a choice of 5 options, asks the break "
    "times\n"
    "  endOfWork: button \"End of Work\", code EOD, 4 sliders (built-in)\n"
    "  endOfResearch: removed\n"
    "Break question: \"Did you just take a break?\"\n"
    "Reminders:\n"
    "  09:00:00: \"Good morning! Shall we start?\" opens startOfWork on \"yes\", "
    "skipIfSavedToday true\n"
    "  16:30:00: \"Done for today?\\n Tell us how it went.\" opens endOfWork on \"yes\", "
    "skipIfSavedToday false\n");

// The expected reminders cover both forms of the line: lateUntil is printed only for a reminder
// that has one, and it may equal the reminder's own time, as in the 13:00:00 entry.
const QString LateStudy = StudiesFolder + QStringLiteral("/good/late-reminders.json");
const QString LateRemindersSummary = QStringLiteral(
    "Reminders:\n"
    "  10:03:50: \"Good morning! Shall we start?\" opens startOfWork on \"yes\", "
    "skipIfSavedToday false, lateUntil 12:00:00\n"
    "  13:00:00: \"Lunch over? A word about the morning?\" opens startOfWork on \"yes\", "
    "skipIfSavedToday true, lateUntil 13:00:00\n"
    "  16:30:00: \"Done for today?\" opens endOfWork on \"yes\", skipIfSavedToday false\n");

} // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name plus
// _data, calling the test once per row. Renaming one of a pair without the other breaks the link.
class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void outcome_data();
    void outcome();
    void installedProgramAnswersWithoutDisplay_data();
    void installedProgramAnswersWithoutDisplay();
    void helpNamesCheckStudy();
    void checkStudy_data();
    void checkStudy();
    void buttonTextTooWide_data();
    void buttonTextTooWide();
    void installedProgramChecksStudyWithoutDisplay_data();
    void installedProgramChecksStudyWithoutDisplay();
};

// Values are streamed into a row in the order of the addColumn calls and must have exactly the
// declared types. The err column holds only the first line; outcome() adds the hint that follows
// it.
void TestCommandLine::outcome_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the program starts
    QTest::addColumn<QString>("out"); // a line the standard output starts with
    QTest::addColumn<QString>("err"); // the first line on standard error

    QTest::newRow("no arguments start the program")
        << QStringList() << -1 << QString() << QString();
    // A bare -- only ends the options. Nothing comes after it, so this counts as an empty command
    // line.
    QTest::newRow("a lone -- starts the program")
        << QStringList{"--"} << -1 << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << versionLine << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << versionLine << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: zelto [options]\n"
                            << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: zelto [options]\n" << QString();
    // --version stands first here, so the row would fail if the first option met decided the
    // answer.
    QTest::newRow("help wins over version")
        << QStringList{"--version", "--help"} << 0 << "Usage: zelto [options]\n"
        << QString();
    // The message names the option alone: the two dashes and the value after the equals sign are
    // left out.
    QTest::newRow("unknown long option")
        << QStringList{"--port=/dev/ttyUSB0"} << 2 << QString() << "zelto: Unknown option 'port'.";
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << 2 << QString() << "zelto: Unknown option 'x'.";
    QTest::newRow("an argument")
        << QStringList{"DATA"} << 2 << QString()
        << "zelto: unexpected argument \"DATA\"; the program takes no arguments";
    // A surplus argument is refused even beside an option that would otherwise be answered with
    // status 0.
    QTest::newRow("version with an argument is refused")
        << QStringList{"--version", "extra"} << 2 << QString()
        << "zelto: unexpected argument \"extra\"; the program takes no arguments";
    QTest::newRow("--start-in without a folder") << QStringList{"--start-in"} << 2 << QString()
                                                 << "zelto: --start-in names the folder after it";
    // The first name, "a", is taken as the folder, so "b" is the one the message calls unexpected.
    QTest::newRow("--start-in with two folders") << QStringList{"--start-in", "a",
        "b"} << 2 << QString() << "zelto: unexpected argument \"b\"; --start-in takes one folder";
    QTest::newRow("--start-in with --check-study") << QStringList{"--start-in", "a",
        "--check-study"} << 2 << QString() << "zelto: --start-in and --check-study go apart";
    // The only option in this table that lets the program start; the folder is a relative path,
    // and the row expects no complaint about it.
    QTest::newRow("--start-in with a folder starts the program")
        << QStringList{"--start-in", "Documents/ZELTO"} << -1 << QString() << QString();
    // After a single dash each letter counts as a short option of its own, so -platform yields
    // eight unknown ones. They are reported ahead of the stray argument "offscreen".
    QTest::newRow("Qt's display option is refused") << QStringList{"-platform",
        "offscreen"} << 2 << QString() << "zelto: Unknown options: p, l, a, t, f, o, r, m.";
}

void TestCommandLine::outcome()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The list starts with the program's own path, as argv does, so the rows hold only what a user
    // types after it.
    arguments.prepend(QStringLiteral("/usr/bin/zelto"));
    const CommandLineOutcome outcome = readCommandLine(arguments);
    // No exit status means that the program goes on to start. value_or turns that into -1, the
    // mark the rows use for it.
    QCOMPARE(outcome.exitStatus.value_or(-1), status);
    QVERIFY2(outcome.standardOutput.startsWith(out), qPrintable(outcome.standardOutput));
    // Every string starts with the empty string, so the check above proves nothing for rows
    // without expected output; these need the exact comparison.
    if (out.isEmpty())
        QCOMPARE(outcome.standardOutput, QString());
    if (err.isEmpty()) {
        QCOMPARE(outcome.standardError, QString());
    } else {
        // Every refusal ends with the same hint, which is why the rows leave it out. The whole
        // text is compared, so a second message would fail the test.
        QCOMPARE(outcome.standardError,
            err + QStringLiteral("\nTry 'zelto --help' for more information.\n"));
    }
}

// Here out is the end of the standard output, not its start as in outcome_data(), so the help row
// pins the closing lines of the help text.
void TestCommandLine::installedProgramAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");

    QTest::newRow("--version") << QStringList{"--version"} << 0 << versionLine;
    QTest::newRow("--help names both options and the status of others")
        << QStringList{"--help"} << 0
        << "-h, --help     Shows this help and ends with status 0.\n"
           "  -v, --version  Shows the version and ends with status 0.\n\n"
           "Any other option or argument ends with a message and status 2.\n";
    // The test method has this option's name written into its check for status 2, so another row
    // with that status would need the check changed too.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString();
}

// The real program, with no display and no platform chosen: a QApplication
// would fail to start, so status 0 shows that none was made.
void TestCommandLine::installedProgramAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);

    QProcess zelto;
    // Starts from the full environment and takes out just the three display variables, so that
    // whatever else the program needs to load and run stays in place.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    zelto.setProcessEnvironment(env);
    zelto.start(QStringLiteral(ZELTO_PATH), arguments);
    // Waits at most 30 seconds. The result is also false if the program could not be started, for
    // instance because ZELTO_PATH is wrong.
    QVERIFY(zelto.waitForFinished(30000));
    // Comes before the exit code is read, because that number means something only after a normal
    // end, not after a crash.
    QCOMPARE(zelto.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zelto.exitCode(), status);
    const QString stdoutText = QString::fromLocal8Bit(zelto.readAllStandardOutput());
    QVERIFY2(stdoutText.endsWith(out), qPrintable(stdoutText));
    if (status == 2)
        QVERIFY(zelto.readAllStandardError().startsWith("zelto: Unknown option 'bogus'.\n"));
}

void TestCommandLine::helpNamesCheckStudy()
{
    // The empty second list gives no places to look for a study file; asking for help needs none.
    // The line breaks in the expected text pin where the option's entry begins and where its first
    // line wraps.
    const CommandLineOutcome outcome = readCommandLine({"zelto", "--help"}, {});
    QVERIFY2(outcome.standardOutput.contains(
                 "\n  --check-study  Checks the study file named after it, or else the one the\n"),
        qPrintable(outcome.standardOutput));
}

// checkStudy() compares both outputs in full, so out and err hold complete texts here, including
// the "Try 'zelto --help'" hint where one is printed.
void TestCommandLine::checkStudy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("candidates"); // where the program looks for the study file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString missing = StudiesFolder + QStringLiteral("/no-such/study.json");
    // Three different paths, none of which exists, so the row for "no file found" can show that
    // all are named, in order. Rows that give a file themselves also use this list, which proves
    // that the file came from the command line.
    const QStringList none{missing, missing + "2", missing + "3"};

    QTest::newRow("a good file: its summary")
        << QStringList{"--check-study", GoodStudy} << none << 0
        << "Study file: " + GoodStudy + "\n" + GoodSummary << QString();
    // The reminders are the last section of the summary, so mid() without a length takes exactly
    // that section.
    const QString builtInReminders = BuiltInSummary.mid(BuiltInSummary.indexOf("Reminders:\n"));
    // The expected text is pieced together: a new study name, then the built-in summary from
    // "Language:" on with its reminders swapped. It thereby states that a file naming only some
    // parts keeps the built-in rest.
    QTest::newRow("late reminders: their latest times")
        << QStringList{"--check-study", LateStudy} << none << 0
        << "Study file: " + LateStudy + "\nStudy: \"Late reminders\"\n"
            + BuiltInSummary.mid(BuiltInSummary.indexOf("Language:"))
                  .replace(builtInReminders, LateRemindersSummary)
        << QString();
    // The example describes the same study, but its questionnaires come from the file, so the five
    // "(built-in)" marks disappear. remove() changes the string in place, hence the copy of the
    // constant.
    QTest::newRow("the example: the built-in study, from the file")
        << QStringList{"--check-study", ExampleFile} << none << 0
        << "Study file: " + ExampleFile + "\n"
            + QString(BuiltInSummary).remove(QStringLiteral(" (built-in)"))
        << QString();
    QTest::newRow("a file with a mistake: the mistake line")
        << QStringList{"--check-study", BrokenStudy} << none << 2 << QString()
        << "The study file " + BrokenStudy + " cannot be used: " + BrokenStudyLine;
    // A file named by the user must exist. There is no falling back to the built-in study, unlike
    // the search below, which passes over missing files.
    QTest::newRow("a file that is not there")
        << QStringList{"--check-study", missing} << none << 2 << QString()
        << "The study file " + missing + " cannot be used: it does not exist.\n";
    // The missing path is skipped and the search stops at the first file that exists: the broken
    // one after it causes no message.
    QTest::newRow("no file given: the first one found")
        << QStringList{"--check-study"} << QStringList{missing, GoodStudy, BrokenStudy} << 0
        << "Study file: " + GoodStudy + "\n" + GoodSummary << QString();
    // The search goes by existence, not by content. A broken file ends it with status 2, although
    // a good one follows in the list.
    QTest::newRow("no file given, a broken one found first")
        << QStringList{"--check-study"} << QStringList{missing, BrokenStudy, GoodStudy} << 2
        << QString() << "The study file " + BrokenStudy + " cannot be used: " + BrokenStudyLine;
    // Finding no file is no mistake: the status is 0 and the built-in summary follows a first line
    // that names every place tried, joined by commas.
    QTest::newRow("no file found: the built-in study") << QStringList{"--check-study"} << none << 0
                                                       << "No study file: none of "
            + none.join(", ") + " exists, so the built-in study is used.\n" + BuiltInSummary
                                                       << QString();
    QTest::newRow("--check-study=FILE")
        << QStringList{"--check-study=" + GoodStudy} << none << 0
        << "Study file: " + GoodStudy + "\n" + GoodSummary << QString();
    QTest::newRow("--check-study=FILE, a file with a mistake")
        << QStringList{"--check-study=" + BrokenStudy} << none << 2 << QString()
        << "The study file " + BrokenStudy + " cannot be used: " + BrokenStudyLine;
    // --strict may follow the file name, and it changes neither status nor output when there is
    // nothing to warn about.
    QTest::newRow("--strict, every text fits")
        << QStringList{"--check-study", GoodStudy, "--strict"} << none << 0
        << "Study file: " + GoodStudy + "\n" + GoodSummary << QString();
    QTest::newRow("--strict without --check-study")
        << QStringList{"--strict"} << none << 2 << QString()
        << "zelto: --strict goes with --check-study\nTry 'zelto --help' for more information.\n";
    // The first file is good, yet nothing of its summary appears: the surplus argument is refused
    // before any checking is printed.
    QTest::newRow("two files") << QStringList{"--check-study", GoodStudy, BrokenStudy} << none << 2
                               << QString()
                               << "zelto: unexpected argument \"" + BrokenStudy
            + "\"; --check-study takes one file\nTry 'zelto --help' for more information.\n";
}

void TestCommandLine::checkStudy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, candidates);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    arguments.prepend(QStringLiteral("/usr/bin/zelto"));
    const CommandLineOutcome outcome = readCommandLine(arguments, candidates);
    QCOMPARE(outcome.exitStatus.value_or(-1), status);
    QCOMPARE(outcome.standardOutput, out);
    QCOMPARE(outcome.standardError, err);
}

// Both rows check the same file. Only the status and the opening words of the message differ, so
// --strict turns the warning into a mistake without changing its wording.
void TestCommandLine::buttonTextTooWide_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("start");
    QTest::newRow("a warning") << QStringList{} << 0 << "Warning: ";
    QTest::newRow("--strict: a mistake") << QStringList{"--strict"} << 2 << "Mistake (--strict): ";
}

// The Dutch study's own 25-character button text is wider than the main
// window's fixed button; the built-in buttons, in Dutch, fit.
void TestCommandLine::buttonTextTooWide()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, start);

    const QString study = StudiesFolder + QStringLiteral("/good/long-texts.json");
    const CommandLineOutcome outcome
        = readCommandLine(QStringList{"zelto", "--check-study", study} + options, {});
    QCOMPARE(outcome.exitStatus.value_or(-1), status);
    // The summary appears on standard output in both rows, even with status 2 under --strict,
    // whereas a file that cannot be used prints none.
    QVERIFY2(outcome.standardOutput.contains(
                 "  endOfWork: button \"Vragenlijst einde werkdag\", code EINDE, 2 sliders, a "
                 "choice of 3 options\n"),
        qPrintable(outcome.standardOutput));
    // A built-in button is listed with its Dutch text and the English one beside it; the study's
    // own text above has no English to show.
    QVERIFY2(outcome.standardOutput.contains("  break: button \"Pauze\" (in English \"Break\")"),
        qPrintable(outcome.standardOutput));
    // Dropping empty parts removes the piece after the final line break, so one message gives a
    // list of one. The size is checked first because constFirst() needs a list that is not empty.
    const QStringList lines = outcome.standardError.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    // The opening words are escaped because the brackets in "Mistake (--strict): " would otherwise
    // form a group and shift the captured numbers. The pattern must match the whole line. The two
    // widths are captured, not fixed, since text widths depend on the fonts of the machine.
    const QRegularExpression form(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(start)
        + QStringLiteral("the endOfWork button's text \"Vragenlijst einde werkdag\" is ([0-9]+) "
                         "pixels wide; the button keeps its size and has room for ([0-9]+), so "
                         "the text is cut off")));
    const QRegularExpressionMatch match = form.match(lines.constFirst());
    QVERIFY2(match.hasMatch(), qPrintable(lines.constFirst()));
    const int width = match.captured(1).toInt();
    const int room = match.captured(2).toInt();
    QVERIFY2(width > room, qPrintable(lines.constFirst()));
    // The main window's buttons are 140 pixels wide, their texts inset.
    QVERIFY2(room > 60 && room < 140, qPrintable(lines.constFirst()));
}

// In the expected texts %1 stands for the temporary working folder, whose path is known only once
// the test runs.
void TestCommandLine::installedProgramChecksStudyWithoutDisplay_data()
{
    QTest::addColumn<QByteArray>("studyHere"); // study.json in the working folder; none if empty
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outStart");
    QTest::addColumn<QString>("err");

    QTest::newRow("the example, given") << QByteArray() << QStringList{"--check-study", ExampleFile}
                                        << 0 << "Study file: " + ExampleFile + "\n"
                                        << QString();
    QTest::newRow("the working folder's file, found")
        << QByteArray("{ \"study\": \"Pilot\" }") << QStringList{"--check-study"} << 0
        << "Study file: %1/study.json\nStudy: \"Pilot\"\n"
        << QString();
    // The summary is for the research team: English, whatever language it names.
    QTest::newRow("the working folder's file in German")
        << QByteArray("{ \"study\": \"Pilot\", \"language\": \"de\" }")
        << QStringList{"--check-study"} << 0
        << "Study file: %1/study.json\nStudy: \"Pilot\"\nLanguage: de\nPort: none, the participant "
           "connects by hand\nQuestionnaires:\n  startOfResearch: button \"Studienbeginn\" (in "
           "English \"Start of Research\")"
        << QString();
    QTest::newRow("the working folder's file with an unknown key")
        << QByteArray("{\n  \"reminder\": []\n}\n") << QStringList{"--check-study"} << 2
        << QString()
        << "The study file %1/study.json cannot be used: line 2, column 3: unknown key "
           "\"reminder\" (the keys here are: $schema, study, language, questionnaires, "
           "breakQuestion, reminders, port).\n";
}

// The real program, with no display and no platform chosen, as a research
// team runs it on a server or over ssh.
void TestCommandLine::installedProgramChecksStudyWithoutDisplay()
{
    QFETCH(QByteArray, studyHere);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, outStart);
    QFETCH(QString, err);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Resolves symbolic links. The program may report its working folder by its real path, and the
    // expected texts would not match if the temporary folder were reached through a link.
    const QString work = QDir(dir.path()).canonicalPath();
    if (!studyHere.isEmpty()) {
        // The file lives only inside this block. Leaving the block closes it and so writes out its
        // buffer, which must happen before the program is started to read it.
        QFile file(work + QStringLiteral("/study.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(studyHere), studyHere.size());
    }
    QProcess zelto;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    // Points the configuration folder into the temporary one, so that files of the person running
    // the tests play no part. It is not created here, and the last check would notice if the
    // program created it.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/config"));
    zelto.setProcessEnvironment(env);
    // This is how a bare --check-study comes upon study.json. A relative path in
    // ZELTO_STUDY_EXAMPLE would also be looked up from here.
    zelto.setWorkingDirectory(work);
    zelto.start(QStringLiteral(ZELTO_PATH), arguments);
    QVERIFY(zelto.waitForFinished(30000));
    QCOMPARE(zelto.exitStatus(), QProcess::NormalExit);
    const QString stdoutText = QString::fromUtf8(zelto.readAllStandardOutput());
    const QString stderrText = QString::fromUtf8(zelto.readAllStandardError());
    QCOMPARE(zelto.exitCode(), status);
    // Rows without %1 pass through replace() unchanged, whereas QString::arg() would print a
    // warning for them. The German row's expected start ends in the middle of a line, so only the
    // beginning is compared.
    QVERIFY2(stdoutText.startsWith(outStart.replace("%1", work)), qPrintable(stdoutText));
    if (outStart.isEmpty())
        QCOMPARE(stdoutText, QString());
    // Compared in full: an empty err demands that the program prints nothing on standard error,
    // not even a warning about the missing display.
    QCOMPARE(stderrText, err.replace("%1", work));
    // Checking writes nothing.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        studyHere.isEmpty() ? QStringList() : QStringList{"study.json"});
}

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included after it because a class with Q_OBJECT that is defined in a .cpp file needs its
// generated code in the same place.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
