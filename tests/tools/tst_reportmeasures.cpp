/*
 * Checks the report's daily measures, summary, answers and problems against values worked out by
 * hand. The first slot writes recordings, questionnaires and prompts for two participants to a
 * temporary folder, makes that the current folder, builds one report and keeps its CSV texts for
 * the slots that look up cells or compare lines. Other slots write small inputs under the same
 * folder, or call the row splitter, the run classes and the decimal formatter directly. The last
 * slot pins the process to one core and checks the number of cores the report sees.
 */
#include "tools/report/questionnairefile.h"
#include "tools/report/report.h"
#include "tools/report/reportsystem.h"

#include "base/csvrow.h"

#include "reportfixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <sched.h>
#endif

using namespace zelto;
using namespace zelto::report;
using namespace reportfixture;

using Files = QMap<QString, QByteArray>;
// The alias is needed here: the comma in QMap<QString, QByteArray> would split the macro's single
// argument in two. The declaration lets a test table have a column of this type.
Q_DECLARE_METATYPE(Files)

namespace {

// Rows every minute: a step of 60 s stays under the gap of 90 s that the
// fixture's report uses, so each minute of rows counts whole.
constexpr int Step = 60;

// Switching measures off gives the plain report that existingColumnsKeepTheirBytes compares with.
// sitToStand starts from these options too, but lowers longestStep.
ReportOptions measureOptions(bool measures = true)
{
    ReportOptions options;
    options.zone = zone();
    options.rules.longestStep = 90 * NanosPerSecond;
    options.measures = measures;
    return options;
}

// The rows of one save: one per key, each the seven values as one field.
QByteArray saveRows(const QByteArray& code, const QList<QByteArray>& keys, const QByteArray& answer,
    const QByteArray& breakStart, const QByteArray& breakEnd, const QByteArray& entryTime)
{
    // The list given to encodeRow has a single element, so the commas between the seven values are
    // part of one field. An answer or a typed time that holds commas itself then yields more than
    // seven pieces, which is the case splitAnswerRow has to solve. The third value is 1
    // throughout, so the expected answers show 1 as well.
    QByteArray rows;
    for (const QByteArray& key : keys) {
        rows += encodeRow({code + ',' + key + ",1," + answer + ',' + breakStart + ',' + breakEnd
            + ',' + entryTime});
    }
    return rows;
}

// A study copy whose break questionnaire offers options with commas in them.
const QByteArray PilotStudy
    = "{ \"study\": \"Pilot\", \"questionnaires\": {\n"
      "  \"startOfWork\": { \"code\": \"MORNING\", \"button\": \"Morning\",\n"
      "    \"sliders\": [ { \"key\": \"Q_Fresh\", \"text\": \"I feel fresh:\" } ] },\n"
      "  \"break\": { \"code\": \"Pause\", \"button\": \"Pause\", \"breakTimes\": true,\n"
      "    \"choice\": { \"question\": \"What did you do?\",\n"
      "      \"options\": [ \"Walk, outside\", \"Walk\", \"Coffee, tea, or \\\"water\\\"\" ] },\n"
      "    \"sliders\": [ { \"key\": \"Q_Rest\", \"text\": \"I rested:\" } ] },\n"
      "  \"endOfResearch\": null } }\n";

// The cell of `column` in the row of `participant` and `first` (a date, or
// nothing for summary.csv) of a CSV whose fields hold no commas.
QByteArray cell(const QByteArray& csv, const QByteArray& participant, const QByteArray& first,
    const QByteArray& column)
{
    // Plain splitting does no unquoting, so a quoted comma to the left of the wanted column would
    // shift the index. A lookup that fails returns a text that says what was missing; the
    // comparison then fails and prints that text instead of reading out of range.
    const QList<QByteArray> lines = csv.split('\n');
    const int index = int(lines.front().split(',').indexOf(column));
    if (index < 0)
        return "no column " + column;
    for (const QByteArray& line : lines) {
        // The size check skips the empty piece after the last newline. For summary.csv `first` is
        // empty, and the second field, which is no date there, is not compared.
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() > index && fields[0] == participant
            && (first.isEmpty() || fields[1] == first))
            return fields[index];
    }
    return "no row " + participant + ' ' + first;
}

} // namespace

// The measures of the study over a data set in which each has a known value:
// p01 sits in runs of 20, 35, 70, 150 and 300 minutes on 2024-05-14 with
// upright spells of 10 minutes between them (one of them a break), then
// stands 10 minutes on 2024-05-15 before a run of 180 minutes over midnight;
// 2024-05-16 has only the hour after midnight and stays under --min-hours 2.
// p02 runs a study of its own and sits 180 minutes on 2024-05-14.
class TestReportMeasures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before the others, and a failure in it keeps the test functions from
    // running, so they can rely on the members being filled.
    void initTestCase();
    void dailyColumns_data();
    void dailyColumns();
    void summaryCells_data();
    void summaryCells();
    void existingColumnsKeepTheirBytes();
    void answersAsSaved();
    void rowsThatCannotBeSplitAreProblems_data();
    void rowsThatCannotBeSplitAreProblems();
    void splitAnswerRow_data();
    void splitAnswerRow();
    void sitToStand_data();
    void sitToStand();
    void runClasses_data();
    void runClasses();
    void decimals_data();
    void decimals();
    void coresFollowTheAffinity();

private:
    // Lives as long as the test object, because later slots read and write below it through
    // relative paths. The folder is removed when the object is destroyed.
    QTemporaryDir m_dir;
    // Built once by initTestCase and only read afterwards, so the order of the test functions does
    // not matter to it or to the texts below.
    Report m_report;
    QByteArray m_daily;
    QByteArray m_summary;
    QByteArray m_problems;
};

void TestReportMeasures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The paths in this class are relative, and they also appear in the problem list as
    // p01/DATA/..., so the expected lines do not depend on where the temporary folder lies.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // Each block starts at the time the one before it ends, and the single row at 18:25 closes the
    // last minute. The day therefore records 625 minutes, or 37500 s: 34500 sitting, 2400 standing
    // and 600 on a break. A changed time here changes expected cells in both tables below.
    QVERIFY(writeFile(QStringLiteral("p01/DATA/2024-05-14-0800_recording.csv"),
        rows("2024-05-14 08:00:00", "2024-05-14 08:20:00", Step, "sitting")
            + rows("2024-05-14 08:20:00", "2024-05-14 08:30:00", Step, "standing")
            + rows("2024-05-14 08:30:00", "2024-05-14 09:05:00", Step, "sitting")
            + rows("2024-05-14 09:05:00", "2024-05-14 09:15:00", Step, "break")
            + rows("2024-05-14 09:15:00", "2024-05-14 10:25:00", Step, "sitting")
            + rows("2024-05-14 10:25:00", "2024-05-14 10:35:00", Step, "standing")
            + rows("2024-05-14 10:35:00", "2024-05-14 13:05:00", Step, "sitting")
            + rows("2024-05-14 13:05:00", "2024-05-14 13:15:00", Step, "standing")
            + rows("2024-05-14 13:15:00", "2024-05-14 18:15:00", Step, "sitting")
            + rows("2024-05-14 18:15:00", "2024-05-14 18:25:00", Step, "standing")
            + row("2024-05-14 18:25:00", "standing")));
    // One file crosses midnight, so its run of 180 minutes is split into 120 minutes on the first
    // day and 60 on the second. Both parts must still be classed as parts of a run of 180 minutes.
    // The first day records 7800 s, the second 4200 s, on either side of the two-hour limit.
    QVERIFY(writeFile(QStringLiteral("p01/DATA/2024-05-15-2150_recording.csv"),
        rows("2024-05-15 21:50:00", "2024-05-15 22:00:00", Step, "standing")
            + rows("2024-05-15 22:00:00", "2024-05-16 01:00:00", Step, "sitting")
            + rows("2024-05-16 01:00:00", "2024-05-16 01:10:00", Step, "standing")
            + row("2024-05-16 01:10:00", "standing")));
    // Keys saved together share one entry time. The run of spaces in the break answer must reach
    // answers.csv unchanged. The EOD save falls on the day that is too short to be valid, so the
    // summary must not count it.
    QVERIFY(writeFile(QStringLiteral("p01/DATA/Daily_Questionnaire.csv"),
        saveRows(
            "SOD", {"Q_SleepQ", "Q_SleepRecovery"}, "", "unknown", "unknown", "2024-05-14_08:01:00")
            + saveRows("Break", {"Q_Recovery", "Q_Motivation", "Q_Energy"},
                "Social         (Non-work conversation)", "2024-05-14_09:05:00",
                "2024-05-14_09:15:00", "2024-05-14_09:20:00")
            + saveRows("SOD", {"Q_SleepQ"}, "", "unknown", "unknown", "2024-05-15_22:01:00")
            + saveRows("EOD", {"Q_NeedEnd"}, "", "unknown", "unknown", "2024-05-16_01:05:00")));
    QVERIFY(writeFile(QStringLiteral("p01/DATA/Prompts.csv"),
        "shown,prompt,answer,answered\r\n"
        "2024-05-14_08:00:30,SOD,Yes,2024-05-14_08:00:40\r\n"
        "2024-05-14_09:15:10,break,Yes,2024-05-14_09:15:20\r\n"
        "2024-05-14_10:35:05,break,No,2024-05-14_10:35:09\r\n"
        "2024-05-14_13:15:05,break,Skipped,\r\n"
        "2024-05-14_16:30:00,EOD,Open,\r\n"
        "2024-05-15_22:00:30,break,Yes,2024-05-15_22:00:50\r\n"
        "2024-05-15_23:00:00,lunch,Yes,2024-05-15_23:00:05\r\n"));

    // This participant gets no Prompts.csv on purpose: the prompt columns must then be empty,
    // whereas a prompt file without rows for a day gives 0.
    QVERIFY(writeFile(QStringLiteral("p02/DATA/study-0123456789ab.json"), PilotStudy));
    QVERIFY(writeFile(QStringLiteral("p02/DATA/2024-05-14-0900_recording.csv"),
        rows("2024-05-14 09:00:00", "2024-05-14 12:00:00", Step, "sitting")
            + rows("2024-05-14 12:00:00", "2024-05-14 12:30:00", Step, "standing")
            + row("2024-05-14 12:30:00", "standing")));
    QVERIFY(writeFile(QStringLiteral("p02/DATA/Daily_Questionnaire.csv"),
        saveRows("MORNING", {"Q_Fresh"}, "", "unknown", "unknown", "2024-05-14_09:01:00")
            + saveRows("Pause", {"Q_Rest"}, "Walk, outside", "2024-05-14_10:00:00",
                "2024-05-14_10:10:00", "2024-05-14_10:12:00")
            + saveRows("Pause", {"Q_Rest"}, "Coffee, tea, or \"water\"", "10,30", "unknown",
                "2024-05-14_11:00:00")
            + saveRows("Pause", {"Q_Rest"}, "", "10,30", "10,45", "2024-05-14_11:30:00")));

    std::vector<ParticipantSource> sources;
    QVERIFY(resolveFolders({QStringLiteral("p01"), QStringLiteral("p02")}, sources, nullptr));
    // Both CSV texts take 2 as the least number of hours for a valid day. That makes 2024-05-15
    // with 2.2 hours valid and 2024-05-16 with 1.2 hours not.
    m_report = buildReport(sources, measureOptions());
    m_daily = dailyMeasuresCsv(m_report, 2);
    m_summary = summaryCsv(m_report, 2);
    m_problems = problemsCsv(m_report);
}

void TestReportMeasures::dailyColumns_data()
{
    QTest::addColumn<QByteArray>("participant");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<QByteArray>("value");

    struct Cell {
        const char* participant;
        const char* date;
        const char* column;
        const char* value;
        const char* why;
    };
    // The five class columns of a day add up to sitting_s: 1200 + 2100 + 4200 + 9000 + 18000 =
    // 34500 on 2024-05-14. The 30 and 60 minute columns are what remains of it without the shorter
    // classes: 34500 - 1200 = 33300, and 33300 - 2100 = 31200. Keep these relations when the
    // recordings change.
    const Cell cells[] = {
        {"p01", "2024-05-14", "sitting_s", "34500.0", "20 + 35 + 70 + 150 + 300 minutes"},
        {"p01", "2024-05-14", "sit_to_stand", "5", "each run ends standing or on a break"},
        {"p01", "2024-05-14", "sit_to_stand_per_sitting_h", "0.52", "5 in 9.583 hours"},
        {"p01", "2024-05-14", "sitting_30min_s", "33300.0", "all runs but the 20-minute one"},
        {"p01", "2024-05-14", "sitting_60min_s", "31200.0", "70 + 150 + 300 minutes"},
        {"p01", "2024-05-14", "sitting_lt30_s", "1200.0", "the 20-minute run"},
        {"p01", "2024-05-14", "sitting_30to60_s", "2100.0", "the 35-minute run"},
        {"p01", "2024-05-14", "sitting_60to120_s", "4200.0", "the 70-minute run"},
        {"p01", "2024-05-14", "sitting_120to240_s", "9000.0", "the 150-minute run"},
        {"p01", "2024-05-14", "sitting_ge240_s", "18000.0", "the 300-minute run"},
        {"p01", "2024-05-14", "valid", "1", "10.4 hours recorded"},
        {"p01", "2024-05-14", "prompts", "4", "Skipped is not shown, Open is"},
        {"p01", "2024-05-14", "prompts_answered", "3", "Yes, Yes, No"},
        {"p01", "2024-05-14", "break_prompts", "2", "a Yes and a No"},
        {"p01", "2024-05-14", "break_prompts_yes", "1", "one Yes"},
        {"p01", "2024-05-15", "sitting_s", "7200.0", "22:00 to midnight"},
        {"p01", "2024-05-15", "sit_to_stand", "0", "the run stands up after midnight"},
        {"p01", "2024-05-15", "sit_to_stand_per_sitting_h", "0.00", "none in 2 hours"},
        {"p01", "2024-05-15", "sitting_lt30_s", "0.0", "the part is classed by its whole run"},
        {"p01", "2024-05-15", "sitting_60to120_s", "0.0", "the part alone is 120 minutes"},
        {"p01", "2024-05-15", "sitting_120to240_s", "7200.0", "a run of 180 minutes"},
        {"p01", "2024-05-15", "sitting_30min_s", "7200.0", "the part of a run of 180 minutes"},
        {"p01", "2024-05-15", "sitting_60min_s", "7200.0", "the part of a run of 180 minutes"},
        {"p01", "2024-05-15", "valid", "1", "2.2 hours recorded, --min-hours 2"},
        {"p01", "2024-05-15", "prompts", "1", "the unknown prompt is a bad row"},
        {"p01", "2024-05-15", "break_prompts_yes", "1", "one Yes"},
        {"p01", "2024-05-16", "sitting_s", "3600.0", "midnight to 01:00"},
        {"p01", "2024-05-16", "sit_to_stand", "1", "on the day of the standing row"},
        {"p01", "2024-05-16", "sit_to_stand_per_sitting_h", "1.00", "1 in 1 hour"},
        {"p01", "2024-05-16", "sitting_lt30_s", "0.0", "the part alone is 60 minutes"},
        {"p01", "2024-05-16", "sitting_120to240_s", "3600.0", "a run of 180 minutes"},
        {"p01", "2024-05-16", "valid", "0", "1.2 hours recorded"},
        {"p01", "2024-05-16", "prompts", "0", "a prompt file, no prompt that day"},
        {"p01", "2024-05-16", "break_prompts", "0", "a prompt file, no prompt that day"},
        {"p02", "2024-05-14", "sit_to_stand", "1", "one run"},
        {"p02", "2024-05-14", "sit_to_stand_per_sitting_h", "0.33", "1 in 3 hours"},
        {"p02", "2024-05-14", "sitting_120to240_s", "10800.0", "the 180-minute run"},
        {"p02", "2024-05-14", "sitting_ge240_s", "0.0", "no run of 4 hours"},
        {"p02", "2024-05-14", "prompts", "", "no prompt file"},
        {"p02", "2024-05-14", "prompts_answered", "", "no prompt file"},
        {"p02", "2024-05-14", "break_prompts", "", "no prompt file"},
        {"p02", "2024-05-14", "break_prompts_yes", "", "no prompt file"},
    };
    // The reason goes into the row's name, so a failing cell is reported together with how its
    // value was worked out.
    for (const Cell& c : cells) {
        QTest::addRow("%s %s %s: %s", c.participant, c.date, c.column, c.why) << QByteArray(
            c.participant) << QByteArray(c.date) << QByteArray(c.column) << QByteArray(c.value);
    }
}

void TestReportMeasures::dailyColumns()
{
    QFETCH(QByteArray, participant);
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, column);
    QFETCH(QByteArray, value);
    QCOMPARE(cell(m_daily, participant, date, column), value);
}

void TestReportMeasures::summaryCells_data()
{
    QTest::addColumn<QByteArray>("participant");
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<QByteArray>("value");

    // p01's valid days: 2024-05-14 and 2024-05-15.
    struct Cell {
        const char* participant;
        const char* column;
        const char* value;
    };
    // Rates are pooled over the valid days: 5 in 34500 + 7200 = 41700 s gives 0.43, where the mean
    // of the daily rates 0.52 and 0.00 would give 0.26. A saved_ column counts valid days with a
    // save, not saves. It is 0 when the participant's study has the code but no valid day has a
    // save, and empty when the study does not have the code.
    const Cell cells[] = {
        {"p01", "days", "3"}, {"p01", "valid_days", "2"},
        {"p01", "mean_recorded_s", "22650.0"},                // (37500 + 7800) / 2
        {"p01", "mean_sitting_s", "20850.0"},                 // (34500 + 7200) / 2
        {"p01", "mean_standing_s", "1500.0"},                 // (2400 + 600) / 2
        {"p01", "mean_break_s", "300.0"},                     // (600 + 0) / 2
        {"p01", "mean_sit_to_stand", "2.50"},                 // (5 + 0) / 2
        {"p01", "mean_sitting_30min_s", "20250.0"},           // (33300 + 7200) / 2
        {"p01", "mean_sitting_60min_s", "19200.0"},           // (31200 + 7200) / 2
        {"p01", "sit_to_stand_per_sitting_h", "0.43"},        // 5 in 11.583 hours
        {"p01", "saved_SOR", "0"}, {"p01", "saved_SOD", "2"}, // on both valid days
        {"p01", "saved_Break", "1"},
        {"p01", "saved_EOD", "0"}, // saved on the day that is not valid
        {"p01", "saved_EOR", "0"}, {"p01", "saved_MORNING", ""}, // not a code of p01's study
        {"p01", "saved_Pause", ""}, {"p02", "days", "1"}, {"p02", "valid_days", "1"},
        {"p02", "mean_recorded_s", "12600.0"}, {"p02", "mean_sitting_s", "10800.0"},
        {"p02", "mean_standing_s", "1800.0"}, {"p02", "mean_break_s", "0.0"},
        {"p02", "mean_sit_to_stand", "1.00"}, {"p02", "mean_sitting_30min_s", "10800.0"},
        {"p02", "mean_sitting_60min_s", "10800.0"}, {"p02", "sit_to_stand_per_sitting_h", "0.33"},
        {"p02", "saved_SOR", "0"},                           // the study keeps the built-in one
        {"p02", "saved_SOD", ""},                            // renamed MORNING
        {"p02", "saved_Break", ""},                          // renamed Pause
        {"p02", "saved_EOD", "0"}, {"p02", "saved_EOR", ""}, // removed
        {"p02", "saved_MORNING", "1"}, {"p02", "saved_Pause", "1"}, // three saves on one day
    };
    for (const Cell& c : cells) {
        QTest::addRow("%s %s", c.participant, c.column)
            << QByteArray(c.participant) << QByteArray(c.column) << QByteArray(c.value);
    }
}

void TestReportMeasures::summaryCells()
{
    QFETCH(QByteArray, participant);
    QFETCH(QByteArray, column);
    QFETCH(QByteArray, value);
    // The header holds the codes of both participants' studies: the built-in ones first, then the
    // two that p02's study brings. A code found in one study still gets a column in the row of the
    // other participant.
    QCOMPARE(m_summary.split('\n').front(),
        QByteArray("participant,days,valid_days,mean_recorded_s,mean_sitting_s,mean_standing_s,"
                   "mean_break_s,mean_sit_to_stand,mean_sitting_30min_s,mean_sitting_60min_s,"
                   "sit_to_stand_per_sitting_h,saved_SOR,saved_SOD,saved_Break,saved_EOD,"
                   "saved_EOR,saved_MORNING,saved_Pause"));
    // The empty argument makes the lookup go by participant alone, as the summary has one row for
    // each.
    QCOMPARE(cell(m_summary, participant, {}, column), value);
}

// The measures' daily.csv holds the data check's daily.csv, row for row and
// byte for byte, before its own columns.
void TestReportMeasures::existingColumnsKeepTheirBytes()
{
    std::vector<ParticipantSource> sources;
    QVERIFY(resolveFolders({QStringLiteral("p01"), QStringLiteral("p02")}, sources, nullptr));
    const QByteArray plain = dailyCsv(buildReport(sources, measureOptions(false)));
    // Switching the measures on must not alter the plain daily.csv, even when it is made from the
    // report that also carries the measures.
    QCOMPARE(dailyCsv(m_report), plain);

    const QList<QByteArray> before = plain.split('\n');
    const QList<QByteArray> after = m_daily.split('\n');
    QCOMPARE(after.size(), before.size());
    QCOMPARE(before.size(), 1 + 4 + 1); // header, four days, empty after the last
    // The bound leaves out the empty piece after the last newline, which has no added columns.
    for (qsizetype i = 0; i + 1 < before.size(); ++i) {
        // The added comma makes the last old field end where it ended before; without it, a 1
        // there would also match a 12.
        QVERIFY2(after[i].startsWith(before[i] + ','), after[i].constData());
        // Fourteen more commas mean fourteen more columns. This number has to follow when a
        // measure is added or removed.
        QCOMPARE(after[i].count(','), before[i].count(',') + 14);
    }
}

void TestReportMeasures::answersAsSaved()
{
    // The whole text is compared, so the order of the rows, the quoting and the runs of spaces are
    // checked too. Fields are quoted where they hold a comma, and quotes inside them are doubled.
    // The last Pause save of p02 is absent because its break times cannot be told apart.
    QCOMPARE(answersCsv(m_report),
        QByteArray("participant,code,key,value,choice,break_start,break_end,entry_time\n"
                   "p01,SOD,Q_SleepQ,1,,unknown,unknown,2024-05-14_08:01:00\n"
                   "p01,SOD,Q_SleepRecovery,1,,unknown,unknown,2024-05-14_08:01:00\n"
                   "p01,Break,Q_Recovery,1,Social         (Non-work conversation),"
                   "2024-05-14_09:05:00,2024-05-14_09:15:00,2024-05-14_09:20:00\n"
                   "p01,Break,Q_Motivation,1,Social         (Non-work conversation),"
                   "2024-05-14_09:05:00,2024-05-14_09:15:00,2024-05-14_09:20:00\n"
                   "p01,Break,Q_Energy,1,Social         (Non-work conversation),"
                   "2024-05-14_09:05:00,2024-05-14_09:15:00,2024-05-14_09:20:00\n"
                   "p01,SOD,Q_SleepQ,1,,unknown,unknown,2024-05-15_22:01:00\n"
                   "p01,EOD,Q_NeedEnd,1,,unknown,unknown,2024-05-16_01:05:00\n"
                   "p02,MORNING,Q_Fresh,1,,unknown,unknown,2024-05-14_09:01:00\n"
                   "p02,Pause,Q_Rest,1,\"Walk, outside\",2024-05-14_10:00:00,"
                   "2024-05-14_10:10:00,2024-05-14_10:12:00\n"
                   "p02,Pause,Q_Rest,1,\"Coffee, tea, or \"\"water\"\"\",\"10,30\",unknown,"
                   "2024-05-14_11:00:00\n"));
}

void TestReportMeasures::rowsThatCannotBeSplitAreProblems_data()
{
    QTest::addColumn<QByteArray>("line");
    // The offending row is quoted up to its 40th character and then cut with three dots. Its
    // quotes are doubled because the message is itself a quoted CSV field.
    QTest::newRow("two typed break times with commas")
        << QByteArray("p02/DATA/Daily_Questionnaire.csv,4,\"answer and break times cannot be "
                      "told apart, not in answers.csv: \"\"Pause,Q_Rest,1,,10,30,10,45,"
                      "2024-05-14_1...\"\"\"\n");
    QTest::newRow("a prompt of no questionnaire")
        << QByteArray("p01/DATA/Prompts.csv,8,\"prompt is neither break nor a questionnaire "
                      "code: \"\"lunch\"\"\"\n");
}

void TestReportMeasures::rowsThatCannotBeSplitAreProblems()
{
    QFETCH(QByteArray, line);
    // The list holds other problems as well, so the line is searched for; on failure the whole
    // list is printed.
    QVERIFY2(m_problems.contains(line), m_problems.constData());
    // Listed, not counted as bad rows: the save and the day's sums stand.
    QCOMPARE(cell(m_daily, "p02", "2024-05-14", "bad_rows"), QByteArray("0"));
    // One MORNING save and three Pause saves: the one that could not be split is among the four.
    QCOMPARE(cell(m_daily, "p02", "2024-05-14", "questionnaires"), QByteArray("4"));
}

void TestReportMeasures::splitAnswerRow_data()
{
    QTest::addColumn<QByteArray>("field");        // the row's one field
    QTest::addColumn<QList<QByteArray>>("split"); // choice, start, end; empty: no split

    // The entry time is always the last piece and holds no comma, so the doubt lies between the
    // third piece and the last.
    const QByteArray entry = ",2024-05-14_11:00:00";
    QTest::newRow("seven values") << "Pause,Q_Rest,1,Walk,unknown,unknown" + entry
                                  << QList<QByteArray>{"Walk", "unknown", "unknown"};
    // Seven pieces leave one way to cut, so neither the answer nor the typed time is checked
    // against anything known.
    QTest::newRow("seven values, the answer no option: one way only")
        << "Pause,Q_Rest,1,Swim,unknown,10:31" + entry
        << QList<QByteArray>{"Swim", "unknown", "10:31"};
    // These are eight pieces, one too many. Taking Walk as the answer would push " outside" into a
    // break time, while "Walk, outside" leaves two times that are plainly unknown.
    QTest::newRow("option with a comma, another option its first part")
        << "Pause,Q_Rest,1,Walk, outside,unknown,unknown" + entry
        << QList<QByteArray>{"Walk, outside", "unknown", "unknown"};
    QTest::newRow("option with commas and recorded times")
        << "Pause,Q_Rest,1,Coffee, tea, or \"water\",2024-05-14_10:00:00,2024-05-14_10:10:00"
            + entry
        << QList<QByteArray>{
               "Coffee, tea, or \"water\"", "2024-05-14_10:00:00", "2024-05-14_10:10:00"};
    // The end has the form of a recorded time, so what lies between the empty answer and it must
    // be the start: 10,30.
    QTest::newRow("typed start with a comma, recorded end")
        << "Pause,Q_Rest,1,,10,30,2024-05-14_10:40:00" + entry
        << QList<QByteArray>{"", "10,30", "2024-05-14_10:40:00"};
    QTest::newRow("unknown start, typed end with commas")
        << "Pause,Q_Rest,1,Walk,unknown,about 10,45, or so" + entry
        << QList<QByteArray>{"Walk", "unknown", "about 10,45, or so"};
    // No other option begins this answer, so the pieces after it are the times, and the closing
    // unknown fixes where the start ends.
    QTest::newRow("option with commas and a typed time with one")
        << "Pause,Q_Rest,1,Coffee, tea, or \"water\",10,30,unknown" + entry
        << QList<QByteArray>{"Coffee, tea, or \"water\"", "10,30", "unknown"};
    // Two readings remain: "Walk, outside" with the start 10,30, or Walk with the start "
    // outside,10,30". The splitter must refuse rather than pick one.
    QTest::newRow("an option that begins another, and a typed time with a comma")
        << "Pause,Q_Rest,1,Walk, outside,10,30,unknown" + entry << QList<QByteArray>{};
    // The four pieces 10, 30, 10 and 45 could be cut after the first, the second or the third, and
    // none of the parts is a recorded time or unknown.
    QTest::newRow("both break times typed with commas")
        << "Pause,Q_Rest,1,,10,30,10,45" + entry << QList<QByteArray>{};
    // Both times are clear here, but with more than seven pieces the answer has to be one of the
    // study's options.
    QTest::newRow("an answer that is none of the options")
        << "Pause,Q_Rest,1,Swim, fast,unknown,unknown" + entry << QList<QByteArray>{};
    // The study calls its break questionnaire Pause, so there are no options under Break to
    // compare the answer with.
    QTest::newRow("an answer of another study's code")
        << "Break,Q_Recovery,1,Walk, outside,unknown,unknown" + entry << QList<QByteArray>{};
    QTest::newRow("six values") << "Pause,Q_Rest,1,unknown,unknown" + entry << QList<QByteArray>{};
}

void TestReportMeasures::splitAnswerRow()
{
    QFETCH(QByteArray, field);
    QFETCH(QList<QByteArray>, split);
    QVERIFY(writeFile(QStringLiteral("study/study-0123456789ab.json"), PilotStudy));
    std::vector<std::pair<QString, Problem>> problems;
    const QuestionnaireCodes codes
        = codesOfStudies({QStringLiteral("study/study-0123456789ab.json")}, &problems);
    // Without this check a study that failed to load would show up as refused splits, and the rows
    // that expect a refusal would pass for the wrong reason.
    QVERIFY(problems.empty());

    AnswerRow row;
    // The full name is needed: inside the class the plain name finds the test slot, which hides
    // the function.
    const bool ok = zelto::report::splitAnswerRow(field.split(','), codes, &row);
    // An empty list stands for a refusal. A split with an empty answer is still a list of three,
    // so the two cannot be confused. After a refusal the row's contents are not looked at.
    QCOMPARE(ok, !split.isEmpty());
    if (!ok)
        return;
    QCOMPARE(row.code, field.left(field.indexOf(',')));
    QCOMPARE(row.key, QByteArray("Q_Rest"));
    QCOMPARE(row.value, QByteArray("1"));
    QCOMPARE(row.choice, split[0]);
    QCOMPARE(row.breakStart, split[1]);
    QCOMPARE(row.breakEnd, split[2]);
    QCOMPARE(row.entryTime, QByteArray("2024-05-14_11:00:00"));
}

void TestReportMeasures::sitToStand_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QByteArray>("count");

    const QString file = QStringLiteral("p03/DATA/2024-05-14-1000_recording.csv");
    // Two rows one second apart make a run that is still open; each case below adds what ends it.
    const QByteArray sitting
        = row("2024-05-14 10:00:00", "sitting") + row("2024-05-14 10:00:01", "sitting");
    QTest::newRow("sitting, then standing")
        << Files{{file, sitting + row("2024-05-14 10:00:02", "standing")}} << QByteArray("1");
    QTest::newRow("sitting, then a break")
        << Files{{file, sitting + row("2024-05-14 10:00:02", "break")}} << QByteArray("1");
    // The gap is 89 s, above the 5 s that the test allows but below the 90 s of measureOptions, so
    // this case depends on the lower limit.
    QTest::newRow("sitting, a gap, standing")
        << Files{{file, sitting + row("2024-05-14 10:01:30", "standing")}} << QByteArray("0");
    QTest::newRow("sitting, then Recording...")
        << Files{{file, sitting + row("2024-05-14 10:00:02", "Recording...")}} << QByteArray("0");
    // Cutting up to the first newline drops the first sitting row, whose place at 10:00:00 the
    // break takes.
    QTest::newRow("a break, then sitting") << Files{{file,
        row("2024-05-14 10:00:00", "break") + sitting.mid(sitting.indexOf('\n') + 1)}}
                                           << QByteArray("0");
    // Counted at 10:00:02 and again at 10:00:04. The second run has one sitting row, and the break
    // that ends it is the last row of the file.
    QTest::newRow("up twice") << Files{{file,
        sitting + row("2024-05-14 10:00:02", "standing") + row("2024-05-14 10:00:03", "sitting")
            + row("2024-05-14 10:00:04", "break")}}
                              << QByteArray("2");
    // The standing row is half a second earlier than the sitting row before it. The order of the
    // rows in the file decides, not the clock.
    QTest::newRow("a clock step back does not end the run")
        << Files{{file, sitting + row("2024-05-14 10:00:00.5", "standing")}} << QByteArray("1");
    // The second file goes on one second later, well within the allowed step, so it is the change
    // of file alone that keeps this from counting.
    QTest::newRow("a file's end ends the run") << Files{{file, sitting},
        {QStringLiteral("p03/DATA/2024-05-14-1001_recording.csv"),
            row("2024-05-14 10:00:02", "standing") + row("2024-05-14 10:00:03", "standing")}}
                                               << QByteArray("0");
}

void TestReportMeasures::sitToStand()
{
    QFETCH(Files, files);
    QFETCH(QByteArray, count);
    // A second recording left behind by another data row would be read into this report as well.
    QDir(QStringLiteral("p03")).removeRecursively();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(it.key(), it.value()));
    std::vector<ParticipantSource> sources;
    QVERIFY(resolveFolders({QStringLiteral("p03")}, sources, nullptr));
    ReportOptions options = measureOptions();
    options.rules.longestStep = 5 * NanosPerSecond;
    // These days last seconds, far below the 4 hours asked for: the count is written for days that
    // are not valid too.
    const QByteArray daily = dailyMeasuresCsv(buildReport(sources, options), 4);
    QCOMPARE(cell(daily, "p03", "2024-05-14", "sit_to_stand"), count);
}

void TestReportMeasures::runClasses_data()
{
    QTest::addColumn<double>("minutes");
    QTest::addColumn<int>("index");
    // A limit belongs to the class above it: exactly 30 minutes is class 1, while 29 minutes and
    // 59.9 seconds is still class 0. The indexes 0 to 4 run in the order of the class columns,
    // from under 30 minutes to 240 and more.
    QTest::newRow("no time") << 0.0 << 0;
    QTest::newRow("a tenth of a second under 30") << 29.0 + 59.9 / 60 << 0;
    QTest::newRow("30") << 30.0 << 1;
    QTest::newRow("59.99") << 59.99 << 1;
    QTest::newRow("60") << 60.0 << 2;
    QTest::newRow("120") << 120.0 << 3;
    QTest::newRow("239.99") << 239.99 << 3;
    QTest::newRow("240") << 240.0 << 4;
    QTest::newRow("a day") << 1440.0 << 4;
}

void TestReportMeasures::runClasses()
{
    QFETCH(double, minutes);
    QFETCH(int, index);
    // Rounding to the nearest nanosecond matters for minutes such as 59.99, which a double cannot
    // hold exactly; a cast would cut the fraction off.
    QCOMPARE(runClass(Nanos(std::llround(minutes * 60 * 1e9))), index);
}

void TestReportMeasures::decimals_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("text");
    // Numerator and denominator are passed as whole numbers, so a half is exactly a half: 5 / 1000
    // is 0.005 and must give 0.01, while 4999 / 1000000 is 0.004999 and must give 0.00. A double
    // has no exact 12.35, so a detour through one could turn the 12.4 below into 12.3.
    QTest::newRow("two thirds") << qint64{2} << qint64{3} << 2 << QByteArray("0.67");
    QTest::newRow("half a hundredth rounds up")
        << qint64{5} << qint64{1000} << 2 << QByteArray("0.01");
    QTest::newRow("just under half rounds down")
        << qint64{4999} << qint64{1'000'000} << 2 << QByteArray("0.00");
    QTest::newRow("rounding carries into the whole")
        << qint64{1999} << qint64{1000} << 2 << QByteArray("2.00");
    QTest::newRow("as secondsField")
        << qint64{12'350'000'000} << qint64{NanosPerSecond} << 1 << QByteArray("12.4");
    // 3.5 rounds up to 4, and with no decimals there is no point either.
    QTest::newRow("no decimals") << qint64{7} << qint64{2} << 0 << QByteArray("4");
}

void TestReportMeasures::decimals()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(int, decimals);
    QFETCH(QByteArray, text);
    QCOMPARE(decimalField(numerator, denominator, decimals), text);
}

// Pinned to one core, the report sees one core, whatever the machine has.
void TestReportMeasures::coresFollowTheAffinity()
{
    // The standard lets this return 0 when the number is unknown, and the test is skipped then as
    // well.
    if (std::thread::hardware_concurrency() < 2)
        QSKIP("a machine with one core cannot tell the affinity from the machine");
#if defined(Q_OS_WIN)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    QVERIFY(::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system));
    // Keeps the lowest set bit: for the mask 1100, ~1100 + 1 ends in 0100, and the two share just
    // 0100. The core chosen is therefore one the process may already use.
    const DWORD_PTR lowest = process & (~process + 1);
    QVERIFY(::SetProcessAffinityMask(::GetCurrentProcess(), lowest));
    const int pinned = reportsystem::usableCores();
    // The old mask is put back before the result is compared, since a failed comparison leaves the
    // function and the process would stay pinned.
    QVERIFY(::SetProcessAffinityMask(::GetCurrentProcess(), process));
#else
    cpu_set_t before;
    QCOMPARE(::sched_getaffinity(0, sizeof(before), &before), 0);
    // The process may have been started with fewer cores than the machine has, which the check on
    // the machine above does not notice.
    if (CPU_COUNT(&before) < 2)
        QSKIP("this process may run on one core only");
    QCOMPARE(reportsystem::usableCores(), CPU_COUNT(&before));
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first core of the present set rather than core 0, which this process may not be
    // allowed to use.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    QCOMPARE(::sched_setaffinity(0, sizeof(one), &one), 0);
    const int pinned = reportsystem::usableCores();
    // Restored before the comparison below for the same reason as on Windows. The pid 0 in these
    // calls stands for the calling thread.
    QCOMPARE(::sched_setaffinity(0, sizeof(before), &before), 0);
#endif
    QCOMPARE(pinned, 1);
}

// Runs the slots under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestReportMeasures)
#include "tst_reportmeasures.moc"
