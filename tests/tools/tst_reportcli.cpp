/*
 * Runs the zelto-report program as a separate process on small data folders and checks its exit
 * status, its two output streams and its files. Before a test, init makes an empty temporary
 * folder; writeParticipants then fills it with two participants whose totals can be worked out by
 * hand. Tests pass arguments to runReport, which returns a Run, and look at its failure text
 * first, so that a crash or a time-out is not mistaken for a wrong result. Snapshots taken before
 * and after a run show whether the data folders were left as they were.
 */
#include "reportclisystem.h"
#include "reportfixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace reportfixture;
using reportclisystem::textLines;

namespace {

// The exit code stays -1 when the program did not start, did not end in time or crashed, so it
// cannot pass for one of the statuses 0, 1 and 2 that the tests expect.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // Why the program did not run to its end; empty when it did.
    QString failure;
};

// Runs zelto-report in `folder`; with `locked`, so that its lock holds for the report.
Run runReport(
    const QString& folder, const QStringList& arguments, const LockedFolder* locked = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The same zone as the fixture's, so that the epoch times in the rows fall on the dates and
    // hours the tests write, whatever the zone of the machine.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Amsterdam"));
    // Keeps the run away from the real home folder of whoever runs the tests.
    environment.insert(QStringLiteral("HOME"), folder);
    process.setProcessEnvironment(environment);
    // The locked folder is handed the process before it starts, and chooses the program to run in
    // place of the plain path.
    const QString program
        = locked ? locked->reportProgram(process) : QStringLiteral(ZELTO_REPORT_PATH);
    process.start(program, arguments);
    Run run;
    // False both when the program cannot be started and when the minute is over; the process's
    // error tells the two apart. On the early return the QProcess destructor kills a program that
    // is still running.
    if (!process.waitForFinished(60000)) {
        run.failure = process.error() == QProcess::Timedout
            ? QStringLiteral("zelto-report did not end within a minute")
            : QStringLiteral("zelto-report did not start: %1").arg(process.errorString());
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit)
        run.failure = QStringLiteral("zelto-report crashed: %1").arg(process.errorString());
    return run;
}

// Names, sizes and contents of every file under a folder.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keyed by the path with the folder in front, which is what lets a test pick out the files
    // below a subfolder. Folders themselves are not recorded, and a file that cannot be opened is
    // left out.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(file.fileName(), file.readAll());
    }
    return files;
}

// Ends with a line feed; the measures test chops it off to append more columns.
const QByteArray Header
    = "participant,date,readings,recorded_s,gaps,gap_s,connections,sitting_s,standing_s,"
      "break_s,other_s,breaks,longest_sitting_s,sitting_bouts,questionnaires,"
      "break_questionnaires,bad_rows\n";

} // namespace

// zelto-report as researchers run it: arguments, exit status, messages and
// the files it writes.
class TestReportCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before each test function and each of its data rows, so no row sees
    // files left by another.
    void init();
    void badArgumentsShowUsage_data();
    void badArgumentsShowUsage();
    void folderWithoutDataIsNoReport_data();
    void folderWithoutDataIsNoReport();
    void folderWithoutPermission_data();
    void folderWithoutPermission();
    void writesTheReportAndLeavesTheFoldersAlone();
    void validDayThreshold_data();
    void validDayThreshold();
    void helpIsNoError();
    void measuresAddTheirFiles();

private:
    void writeParticipants();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestReportCli::init()
{
    // Assigning the new folder destroys the previous QTemporaryDir, which removes its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->path();
    // Open to the user nobody, for the permission test.
    QVERIFY(QFile::setPermissions(m_path,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup | QFile::WriteGroup
            | QFile::ExeGroup));
}

// p01 has five readings and p02 a long sitting, so that one day falls far below the default
// threshold of 4 hours and the other exactly on it. The expected texts of the tests below are
// computed from these rows; a change here changes them too.
void TestReportCli::writeParticipants()
{
    QVERIFY(writeFile(m_path + QStringLiteral("/p01/DATA/2024-05-14-1000_recording.csv"),
        row("2024-05-14 10:00:00", "sitting") + row("2024-05-14 10:00:02", "standing")
            + row("2024-05-14 10:00:03", "break") + row("2024-05-14 10:00:04", "sitting")
            + row("2024-05-14 10:00:05", "sitting")));
    // The whole row is one quoted field with its commas inside. The answers.csv test expects it
    // taken apart into columns.
    QVERIFY(writeFile(m_path + QStringLiteral("/p01/DATA/Daily_Questionnaire.csv"),
        "\"Break,Q_Recovery,1,Social         (Non-work conversation),2024-05-14_10:02:11,10:31,"
        "2024-05-14_10:33:05\"\r\n"));
    // rows() leaves out its end time, so the last sitting row is at 12:59:55. The standing row at
    // 13:00:00 closes that final 5-second step and makes the sitting exactly 4 hours: 2880 rows of
    // 5 seconds are 14400 seconds.
    QVERIFY(writeFile(m_path + QStringLiteral("/p02/DATA/2024-05-15-0900_recording.csv"),
        rows("2024-05-15 09:00:00", "2024-05-15 13:00:00", 5, "sitting")
            + row("2024-05-15 13:00:00", "standing")));
}

// Messages are given without the program's name, which the test puts in front. Where p01 stands
// beside a bad argument it is a good folder, so the refusal can be put down to the other argument.
void TestReportCli::badArgumentsShowUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no folder") << QStringList{} << "no FOLDER given";
    QTest::newRow("unknown option") << QStringList{"--colour", "p01"} << "Unknown option 'colour'";
    QTest::newRow("option without its value")
        << QStringList{"p01", "--out"} << "Missing value after '--out'";
    QTest::newRow("gap that is not a number") << QStringList{
        "--gap", "abc", "p01"} << "--gap needs a positive number of seconds, not 'abc'";
    QTest::newRow("gap of zero") << QStringList{"--gap", "0", "p01"}
                                 << "--gap needs a positive number of seconds, not '0'";
    QTest::newRow("negative bout")
        << QStringList{"--bout=-1", "p01"} << "--bout needs a positive number of minutes, not '-1'";
    QTest::newRow("more hours than a day") << QStringList{
        "--min-hours", "25", "p01"} << "--min-hours needs a number of hours from 0 to 24, not '25'";
    QTest::newRow("folder that does not exist")
        << QStringList{"p01", "p99"} << "no such folder: p99";
    // This file exists, because writeParticipants runs before the program; hence a different
    // message from that for a missing folder.
    QTest::newRow("file instead of a folder") << QStringList{"p01/DATA/Daily_Questionnaire.csv"}
                                              << "not a folder: p01/DATA/Daily_Questionnaire.csv";
    QTest::newRow("hours in the wrong order")
        << QStringList{"--hours", "18-08", "p01"} << "--hours needs two hours from 00 to 24";
    QTest::newRow("hours past midnight")
        << QStringList{"--hours", "08-25", "p01"} << "--hours needs two hours from 00 to 24";
    // Here the output path is the mistake: writing there would add files to the data being read.
    QTest::newRow("report folder inside a data folder") << QStringList{"--out", "p01/DATA/report",
        "p01"} << "the report folder p01/DATA/report lies inside p01, which is only read";
}

void TestReportCli::badArgumentsShowUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    writeParticipants();
    const QMap<QString, QByteArray> before = snapshot(m_path);

    const Run run = runReport(m_path, arguments);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    // Status 2 means wrong arguments, as distinct from 1 for folders without data.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("zelto-report: " + message.toUtf8()), run.err.constData());
    QVERIFY2(run.err.contains(textLines("\nUsage: zelto-report [--out DIR]")), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    // A refused call must leave no trace, neither a report nor a change to the data.
    QCOMPARE(snapshot(m_path), before);
}

void TestReportCli::folderWithoutDataIsNoReport_data()
{
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<QByteArray>("message");
    // The empty array makes the test write no file at all, so p01/DATA exists but holds nothing.
    QTest::newRow("empty folder") << QByteArray()
                                  << QByteArray("zelto-report: no data: no readable recording or "
                                                "questionnaire rows in p01; nothing written\n");
    // Two lines of one field each give the 2 problems, and the message quotes the first as its
    // example.
    QTest::newRow("only unreadable rows")
        << QByteArray("x\r\ny\r\n")
        << QByteArray("zelto-report: no data: no readable recording or questionnaire rows in "
                      "p01 (2 problems, such as: p01/DATA/notes_recording.csv line 1: 1 field "
                      "instead of 3: \"x\"); nothing written\n");
}

void TestReportCli::folderWithoutDataIsNoReport()
{
    QFETCH(QByteArray, recording);
    QFETCH(QByteArray, message);
    QVERIFY(QDir().mkpath(m_path + QStringLiteral("/p01/DATA")));
    if (!recording.isEmpty())
        QVERIFY(writeFile(m_path + QStringLiteral("/p01/DATA/notes_recording.csv"), recording));

    const Run run = runReport(m_path, {QStringLiteral("p01")});
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, textLines(message));
    QCOMPARE(run.out, QByteArray());
    // No --out was given, so a report would have gone to the folder named report in the working
    // directory.
    QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("/report")));
}

// The same locked folder leads to two outcomes: with nothing else to read there is no report,
// while a second, readable participant is enough for status 0.
void TestReportCli::folderWithoutPermission_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("the only folder: no data") << QStringList{"p01"} << 1;
    QTest::newRow("beside a readable folder: reported as a problem")
        << QStringList{"p01", "p02"} << 0;
}

void TestReportCli::folderWithoutPermission()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    writeParticipants();
    // Locked after the participants are written, since their files go into this very folder. The
    // object stays alive until the method ends, and so through the run and the checks.
    LockedFolder locked(m_path + QStringLiteral("/p01/DATA"));
    QVERIFY(locked.isLocked());
    // Some systems cannot provide the lock; the test is then skipped with the reason.
    if (!locked.unavailable().isEmpty())
        QSKIP(qPrintable(locked.unavailable()));
    const Run run = runReport(m_path, arguments, &locked);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(textLines("zelto-report: cannot read p01/DATA: Permission denied\n")),
        run.err.constData());
    // With a report, the unreadable folder must also be on record in problems.csv, not just on
    // standard error, where it is easily lost.
    if (exitCode == 0) {
        QFile problems(m_path + QStringLiteral("/report/problems.csv"));
        QVERIFY(problems.open(QIODevice::ReadOnly));
        QVERIFY(
            problems.readAll().contains("p01/DATA,,cannot read the folder: Permission denied\n"));
        QVERIFY(run.out.contains("Report written to report:"));
    } else {
        QVERIFY(run.err.contains("no data"));
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral("/report")));
    }
}

void TestReportCli::writesTheReportAndLeavesTheFoldersAlone()
{
    writeParticipants();
    const QMap<QString, QByteArray> before = snapshot(m_path);

    // One folder is given as the participant's and the other as the DATA folder inside it. Both
    // must be labelled by the participant, so the second still appears as p02.
    const Run run = runReport(m_path,
        {QStringLiteral("--out"), QStringLiteral("checked"), QStringLiteral("p01"),
            QStringLiteral("p02/DATA")});
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray()); // no progress when standard error is not a terminal
    // p01 recorded 5 seconds, which rounds to 0.0 hours, and sat for 3 of them, hence 60%. p02 has
    // 4.0 hours exactly and is not listed as under 4, so the threshold itself counts as enough.
    QCOMPARE(run.out,
        textLines("p01: 1 day, 0.0 hours recorded\n"
                  "  date        hours  sitting  breaks  questionnaires\n"
                  "  2024-05-14    0.0      60%       1               1\n"
                  "p01: 1 day under 4 hours recorded: 2024-05-14 (0.0 h)\n"
                  "p02: 1 day, 4.0 hours recorded\n"
                  "  date        hours  sitting  breaks  questionnaires\n"
                  "  2024-05-15    4.0     100%       0               0\n"
                  "p02: no day under 4 hours recorded\n"
                  "Report written to checked: daily.csv, problems.csv (0 problems), "
                  "timeline.png, timeline.pdf\n"));

    QFile daily(m_path + QStringLiteral("/checked/daily.csv"));
    QVERIFY(daily.open(QIODevice::ReadOnly));
    // A reading lasts until the next one, and the last adds no time. For p01 the steps are 2 s
    // sitting, 1 s standing, 1 s break and 1 s sitting: 3.0, 1.0 and 1.0 seconds, with a longest
    // sitting of 2.0. For p02 the closing standing row makes 2881 readings but 0.0 seconds of
    // standing.
    QCOMPARE(daily.readAll(),
        Header
            + "p01,2024-05-14,5,5.0,0,0.0,1,3.0,1.0,1.0,0.0,1,2.0,0,1,1,0\n"
              "p02,2024-05-15,2881,14400.0,0,0.0,1,14400.0,0.0,0.0,0.0,0,14400.0,1,0,0,0\n");
    // Checked for having content and no more; problems.csv is not empty even with 0 problems.
    for (const char* name : {"problems.csv", "timeline.png", "timeline.pdf"})
        QVERIFY2(QFileInfo(m_path + "/checked/" + name).size() > 0, name);

    // Takes the report's own files out of the second snapshot; what remains must equal the first,
    // which also catches files written outside the output folder. erase returns the next entry, so
    // the loop steps on by itself only when it keeps one.
    QMap<QString, QByteArray> after = snapshot(m_path);
    for (auto it = after.begin(); it != after.end();) {
        it = it.key().startsWith(m_path + QStringLiteral("/checked/")) ? after.erase(it)
                                                                       : std::next(it);
    }
    QCOMPARE(after, before);
}

void TestReportCli::validDayThreshold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("default of 4 hours")
        << QStringList{"p02"} << QByteArray("p02: no day under 4 hours recorded\n");
    // 4.01 hours are 14436 seconds, 36 more than p02 recorded. The line repeats the threshold as
    // given but rounds the day's hours to 4.0.
    QTest::newRow("a day just short of the threshold") << QStringList{"--min-hours", "4.01",
        "p02"} << QByteArray("p02: 1 day under 4.01 hours recorded: 2024-05-15 (4.0 h)\n");
}

void TestReportCli::validDayThreshold()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    writeParticipants();
    const Run run = runReport(m_path, arguments);
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(textLines(line)), run.out.constData());
    QVERIFY(QFileInfo::exists(m_path + QStringLiteral("/report/daily.csv")));
}

// Runs in an empty folder, so help must not depend on data. It goes to standard output with status
// 0, whereas the usage after a wrong argument goes to standard error.
void TestReportCli::helpIsNoError()
{
    const Run run = runReport(m_path, {QStringLiteral("--help")});
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("Usage: zelto-report [--out DIR]"));
    QVERIFY(run.out.contains("Exit status: 0 when the report was written"));
}

// With --measures, daily.csv has the measures' columns after the same bytes,
// and summary.csv and answers.csv are written beside it.
void TestReportCli::measuresAddTheirFiles()
{
    writeParticipants();
    const Run run = runReport(m_path,
        {QStringLiteral("--measures"), QStringLiteral("--hours"), QStringLiteral("08-14"),
            QStringLiteral("p01"), QStringLiteral("p02")});
    QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(textLines("Report written to report: daily.csv, summary.csv, "
                                        "answers.csv, problems.csv (0 problems), timeline.png, "
                                        "timeline.pdf\n")),
        run.out.constData());
    auto read = [this](const char* name) {
        QFile file(m_path + QStringLiteral("/report/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("not written");
    };
    // Both participants go from sitting to standing once. Per hour of sitting that is 1 / (3 /
    // 3600) = 1200.00 for p01 and 1 / 4 = 0.25 for p02. The 14400 seconds of p02 are exactly 240
    // minutes and belong to the ge240 column, so that bound is inclusive. The four prompt columns
    // stay empty.
    QCOMPARE(read("daily.csv"),
        Header.chopped(1)
            + ",sit_to_stand,sit_to_stand_per_sitting_h,sitting_30min_s,sitting_60min_s,"
              "sitting_lt30_s,sitting_30to60_s,sitting_60to120_s,sitting_120to240_s,"
              "sitting_ge240_s,valid,prompts,prompts_answered,break_prompts,break_prompts_yes\n"
              "p01,2024-05-14,5,5.0,0,0.0,1,3.0,1.0,1.0,0.0,1,2.0,0,1,1,0,"
              "1,1200.00,0.0,0.0,3.0,0.0,0.0,0.0,0.0,0,,,,\n"
              "p02,2024-05-15,2881,14400.0,0,0.0,1,14400.0,0.0,0.0,0.0,0,14400.0,1,0,0,0,"
              "1,0.25,14400.0,14400.0,0.0,0.0,0.0,0.0,14400.0,1,,,,\n");
    // Means are taken over valid days. p01 has none, so its fields after the day counts are empty,
    // not zero; p02 has one, so its means are that day's own values.
    QCOMPARE(read("summary.csv"),
        QByteArray("participant,days,valid_days,mean_recorded_s,mean_sitting_s,mean_standing_s,"
                   "mean_break_s,mean_sit_to_stand,mean_sitting_30min_s,mean_sitting_60min_s,"
                   "sit_to_stand_per_sitting_h,saved_SOR,saved_SOD,saved_Break,saved_EOD,"
                   "saved_EOR\n"
                   "p01,1,0,,,,,,,,,,,,,\n"
                   "p02,1,1,14400.0,14400.0,0.0,0.0,1.00,14400.0,14400.0,0.25,0,0,0,0,0\n"));
    // Only p01 saved an answer. The run of spaces inside the choice must come through unchanged.
    QCOMPARE(read("answers.csv"),
        QByteArray("participant,code,key,value,choice,break_start,break_end,entry_time\n"
                   "p01,Break,Q_Recovery,1,Social         (Non-work conversation),"
                   "2024-05-14_10:02:11,10:31,2024-05-14_10:33:05\n"));
}

// A guiless main makes a QCoreApplication, which is enough to run child processes and needs no
// display.
QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
