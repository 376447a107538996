/*
 * Checks the report built from participants' data folders: daily sums, listed problems, timeline
 * marks, participant names and the rounding of seconds. Most tests write small files, resolve
 * their folder into sources, build the report and compare the CSV text byte for byte. init()
 * empties the temporary folder and enters it again before each run, so relative paths work and no
 * file carries over. Row times and report options use the same fixed zone, so days begin where the
 * test says.
 */
#include "tools/report/report.h"

#include "reportfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zelto::report;
using namespace reportfixture;

using Files = QMap<QString, QByteArray>;
// The alias keeps the comma between QMap's two type arguments out of this macro, which would take
// it as a second argument.
Q_DECLARE_METATYPE(Files)

namespace {

// The expected rows below follow this order of 17 columns, so adding or moving a column means
// changing them all. A tail of 2,1.0,0,0,0,0 reads as two breaks, a longest sitting of 1.0 s, and
// no bouts, questionnaires, break questionnaires or bad rows.
const QByteArray Header
    = "participant,date,readings,recorded_s,gaps,gap_s,connections,sitting_s,standing_s,"
      "break_s,other_s,breaks,longest_sitting_s,sitting_bouts,questionnaires,"
      "break_questionnaires,bad_rows\n";

ReportOptions optionsFor(double gapSeconds, double boutSeconds)
{
    ReportOptions options;
    options.zone = zone();
    // The rules count in nanoseconds: 5.0 s becomes 5,000,000,000. A step longer than longestStep
    // is a gap, and a sitting run has to last at least bout to count as one.
    options.rules.longestStep = Nanos(gapSeconds * 1e9);
    options.rules.bout = Nanos(boutSeconds * 1e9);
    return options;
}

// A study copy as the program keeps it in DATA/, replacing or removing the
// break questionnaire.
QByteArray studyWithBreak(const QByteArray& breakQuestionnaire)
{
    // The argument goes in as raw JSON: an object replaces the break questionnaire and the text
    // null removes it. The start-of-work code is MORNING either way.
    return "{\n  \"study\": \"Pilot\",\n  \"questionnaires\": {\n    \"startOfWork\": {\n"
           "      \"code\": \"MORNING\", \"button\": \"Morning\",\n"
           "      \"sliders\": [ { \"key\": \"Q_Fresh\", \"text\": \"I feel fresh:\" } ]\n    },\n"
           "    \"break\": "
        + breakQuestionnaire + "\n  }\n}\n";
}

const QByteArray PauseQuestionnaire
    = "{ \"code\": \"Pause\", \"button\": \"Pause\", \"breakTimes\": true,\n"
      "      \"sliders\": [ { \"key\": \"Q_Rest\", \"text\": \"I rested:\" } ] }";

// One save: two rows of one questionnaire type at one entry time.
QByteArray save(const char* type, const char* entryTime)
{
    QByteArray rows;
    for (const char* key : {"Q_A", "Q_B"}) {
        // The quotes enclose the whole row, which holds seven values separated by commas: type,
        // key, 1, an empty one, two unknowns and the entry time. The shared entry time is what
        // makes the two rows one save.
        rows += QByteArray("\"") + type + "," + key + ",1,,unknown,unknown," + entryTime + "\"\r\n";
    }
    return rows;
}

std::vector<ParticipantSource> sourcesOf(const QStringList& folders)
{
    std::vector<ParticipantSource> sources;
    // The result is dropped here; participantNameComesFromTheFolder calls resolveFolders itself
    // and checks it.
    resolveFolders(folders, sources, nullptr);
    return sources;
}

} // namespace

// Daily sums and problems over small recording and questionnaire files. The
// test runs in a temporary folder, so file names in problems.csv are short.
class TestReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and, for table-driven ones, before each row of
    // the table.
    void init();
    void dailySums_data();
    void dailySums();
    void problemsBeyondAThousandAreCounted();
    void studyCopyThatCannotBeReadIsListedAndIgnored_data();
    void studyCopyThatCannotBeReadIsListedAndIgnored();
    void renamedBreakCodeIsABreakMark();
    void folderWithoutDataHasNoDays_data();
    void folderWithoutDataHasNoDays();
    void participantNameComesFromTheFolder_data();
    void participantNameComesFromTheFolder();
    void secondsHaveOneDecimal_data();
    void secondsHaveOneDecimal();

private:
    QTemporaryDir m_dir;
};

void TestReport::init()
{
    QVERIFY(m_dir.isValid());
    // Deletes the folder itself along with its contents, so it is made again under the same path,
    // which m_dir still removes at the end.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
    // Needed every time: after the removal the process would otherwise still stand in the deleted
    // folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

// In the expected sums the time from one row to the next belongs to the earlier row's label, or to
// the gap columns when it exceeds gapSeconds. Both kinds are split at local midnight, and the last
// row adds no time.
void TestReport::dailySums_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<double>("gapSeconds");
    QTest::addColumn<double>("boutSeconds");
    QTest::addColumn<QByteArray>("daily");
    QTest::addColumn<QByteArray>("problems");

    const QString day14 = QStringLiteral("p01/DATA/2024-05-14-1000_recording.csv");

    // The step from 23:59:52 to 00:00:10 lasts 18 s, more than 5 s. Its 8 s before midnight and 10
    // s after it go to their own days, and the one gap is counted on both.
    QTest::newRow("gap across midnight is split between the days")
        << Files{{QStringLiteral("p01/DATA/2024-05-14-2359_recording.csv"),
               row("2024-05-14 23:59:50", "sitting") + row("2024-05-14 23:59:52", "sitting")
                   + row("2024-05-15 00:00:10", "standing")
                   + row("2024-05-15 00:00:12", "standing")}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,2,2.0,1,8.0,1,2.0,0.0,0.0,0.0,0,2.0,0,0,0,0\n"
                      "p01,2024-05-15,2,2.0,1,10.0,1,0.0,2.0,0.0,0.0,0,0.0,0,0,0,0\n")
        << QByteArray();

    // The run lasts 5 s in all: 2 s before midnight and 1 + 2 s after it. With a threshold of 3 s
    // only the second day has a bout, because each day's part is measured by itself.
    QTest::newRow("sitting run across midnight counts its part on each day")
        << Files{{QStringLiteral("p01/DATA/2024-05-14-2359_recording.csv"),
               row("2024-05-14 23:59:58", "sitting") + row("2024-05-15 00:00:01", "sitting")
                   + row("2024-05-15 00:00:03", "standing")}}
        << 5.0 << 3.0
        << QByteArray("p01,2024-05-14,1,2.0,0,0.0,1,2.0,0.0,0.0,0.0,0,2.0,0,0,0,0\n"
                      "p01,2024-05-15,2,3.0,0,0.0,1,3.0,0.0,0.0,0.0,0,3.0,1,0,0,0\n")
        << QByteArray();

    // Twelve rows from 10:00:00 to 10:00:55 and the standing row at 10:01:00 make 60.0 s of
    // sitting. The second run ends at 11:00:59.9, so it lasts 59.9 s and is no bout. The 3540 s
    // between the runs are a gap.
    QTest::newRow("sitting bout exactly at the threshold counts, a tenth less does not")
        << Files{{day14,
               rows("2024-05-14 10:00:00", "2024-05-14 10:01:00", 5, "sitting")
                   + row("2024-05-14 10:01:00", "standing")
                   + rows("2024-05-14 11:00:00", "2024-05-14 11:01:00", 5, "sitting")
                   + row("2024-05-14 11:00:59.9", "standing")}}
        << 5.0 << 60.0
        << QByteArray("p01,2024-05-14,26,119.9,1,3540.0,1,119.9,0.0,0.0,0.0,0,60.0,1,0,0,0\n")
        << QByteArray();

    // The first prompt is the change from break to sitting at 09:00:03. The second spans the
    // files: break at 09:00:04, sitting at 09:10:00. The 596 s between them are a gap, yet the
    // prompt counts, and the two files give two connections.
    QTest::newRow("break followed by sitting is a prompt, also across files")
        << Files{{QStringLiteral("p01/DATA/2024-05-14-0900_recording.csv"),
                     row("2024-05-14 09:00:00", "standing") + row("2024-05-14 09:00:01", "break")
                         + row("2024-05-14 09:00:02", "break")
                         + row("2024-05-14 09:00:03", "sitting")
                         + row("2024-05-14 09:00:04", "break")},
               {QStringLiteral("p01/DATA/2024-05-14-0910_recording.csv"),
                   row("2024-05-14 09:10:00", "sitting") + row("2024-05-14 09:10:01", "sitting")}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,7,5.0,1,596.0,2,2.0,1.0,2.0,0.0,2,1.0,0,0,0,0\n")
        << QByteArray();

    // The cut row has a complete time, but 3000 may be only the start of a longer reading. It
    // therefore adds neither a reading nor recorded time, only a bad row.
    QTest::newRow("file ending in a cut row")
        << Files{{day14,
               row("2024-05-14 10:00:00", "sitting") + row("2024-05-14 10:00:01", "sitting")
                   + epoch("2024-05-14 10:00:02") + ",3000"}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,2,1.0,0,0.0,1,1.0,0.0,0.0,0.0,0,1.0,0,0,0,1\n")
        << QByteArray("p01/DATA/2024-05-14-1000_recording.csv,3,"
                      "row cut short at the end of the file\n");

    // The steps are 2 s, then 4 s backwards, then 3 s. The backward step adds nothing, which
    // leaves 5.0 s, and the sitting run goes on across it. It is listed as a problem although none
    // of the rows is a bad row.
    QTest::newRow("clock step backwards counts nothing and is listed")
        << Files{{day14,
               row("2024-05-14 10:00:00", "sitting") + row("2024-05-14 10:00:02", "sitting")
                   + row("2024-05-14 09:59:58", "sitting")
                   + row("2024-05-14 10:00:01", "standing")}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,4,5.0,0,0.0,1,5.0,0.0,0.0,0.0,0,5.0,0,0,0,0\n")
        << QByteArray("p01/DATA/2024-05-14-1000_recording.csv,3,clock steps back 4.000 s\n");

    const QByteArray tenTwo = epoch("2024-05-14 10:00:02");
    // Moves the decimal point behind the first digit: 1715673602.0 becomes 1.715673602e9, the same
    // time in exponent form.
    const QByteArray exponentTime = tenTwo.left(1) + '.' + tenTwo.mid(1, tenTwo.indexOf('.') - 1)
        + "e" + QByteArray::number(tenTwo.indexOf('.') - 1);
    // Rows 2 to 5 and the empty row 8 are the five bad ones. Skipping them leaves the steps whole:
    // sitting lasts from 10:00:00 to 10:00:02, and the two labels that are no posture share the 3
    // s up to 10:00:05 as other time.
    QTest::newRow("bad rows are skipped; a quoted label and an exponent are read")
        << Files{{day14,
               row("2024-05-14 10:00:00", "sitting") + epoch("2024-05-14 10:00:01")
                   + ",300000.0\r\n" + "abc,300000.0,sitting\r\n" + epoch("2024-05-14 10:00:01")
                   + ",3e5x,sitting\r\n" + epoch("2024-05-14 10:00:01") + ",1.0,Sitting\r\n"
                   + exponentTime + ",1e-05,\"No output, try a different port..\"\r\n"
                   + row("2024-05-14 10:00:04", "Recording...") + "\r\n"
                   + row("2024-05-14 10:00:05", "sitting")}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,4,5.0,0,0.0,1,2.0,0.0,0.0,3.0,0,2.0,0,0,0,5\n")
        << QByteArray("p01/DATA/2024-05-14-1000_recording.csv,2,\"2 fields instead of 3: \"\""
               + epoch("2024-05-14 10:00:01")
               + ",300000.0\"\"\"\n"
                 "p01/DATA/2024-05-14-1000_recording.csv,3,"
                 "\"time is not a number: \"\"abc\"\"\"\n"
                 "p01/DATA/2024-05-14-1000_recording.csv,4,"
                 "\"reading is not a number: \"\"3e5x\"\"\"\n"
                 "p01/DATA/2024-05-14-1000_recording.csv,5,"
                 "\"unknown label: \"\"Sitting\"\"\"\n"
                 "p01/DATA/2024-05-14-1000_recording.csv,8,empty row\n");

    // The 14th has two SOD saves and one Break save. The free text in the Break rows holds a
    // comma, so splitting at commas gives eight pieces, yet the rows count as good. The short row
    // has no entry time and is counted on the 14th, the day of the rows before it.
    QTest::newRow("two saves of one questionnaire type count twice, rows of a save once")
        << Files{{QStringLiteral("p01/DATA/Daily_Questionnaire.csv"),
               QByteArray("\"SOD,Q_SleepQ,0,,unknown,unknown,2024-05-14_09:05:00\"\r\n"
                          "\"SOD,Q_SleepRecovery,1,,unknown,unknown,2024-05-14_09:05:00\"\r\n"
                          "\"Break,Q_Recovery,1,Social, with \"\"friends\"\",2024-05-14_10:02:11,"
                          "10:31,2024-05-14_10:33:05\"\r\n"
                          "\"Break,Q_Energy,0,Social, with \"\"friends\"\",2024-05-14_10:02:11,"
                          "10:31,2024-05-14_10:33:05\"\r\n"
                          "\"SOD,Q_SleepQ,0,,unknown,unknown,2024-05-14_13:00:00\"\r\n"
                          "\"SOD,Q_SleepQ,0\"\r\n"
                          "\"EOD,Q_Done,2,,unknown,unknown,2024-05-15_16:30:00\"\r\n")}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,0,0.0,0,0.0,0,0.0,0.0,0.0,0.0,0,0.0,0,3,1,1\n"
                      "p01,2024-05-15,0,0.0,0,0.0,0,0.0,0.0,0.0,0.0,0,0.0,0,1,0,0\n")
        << QByteArray("p01/DATA/Daily_Questionnaire.csv,6,"
                      "\"3 values instead of 7: \"\"SOD,Q_SleepQ,0\"\"\"\n");

    const QString questionnaireFile = QStringLiteral("p01/DATA/Daily_Questionnaire.csv");
    const QByteArray mixedSaves = save("SOD", "2024-05-14_09:00:00")
        + save("MORNING", "2024-05-14_09:05:00") + save("Break", "2024-05-14_10:00:00")
        + save("Pause", "2024-05-14_11:00:00") + save("Pause", "2024-05-14_12:00:00");
    // All five saves are known types, SOD and Break included, but only the two Pause saves count
    // as break questionnaires.
    QTest::newRow("a study's renamed break code counts, Break no longer does")
        << Files{{QStringLiteral("p01/DATA/study-0123456789ab.json"),
                     studyWithBreak(PauseQuestionnaire)},
               {questionnaireFile, mixedSaves}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,0,0.0,0,0.0,0,0.0,0.0,0.0,0.0,0,0.0,0,5,2,0\n")
        << QByteArray();
    // Break stays a known type and is among the three questionnaires, but no longer counts as a
    // break. Pause is unknown, so its four rows are bad.
    QTest::newRow("a study that removes the break questionnaire counts no break saves")
        << Files{{QStringLiteral("p01/DATA/study-0123456789ab.json"), studyWithBreak("null")},
               {questionnaireFile, mixedSaves}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,0,0.0,0,0.0,0,0.0,0.0,0.0,0.0,0,0.0,0,3,0,4\n")
        << QByteArray(
               "p01/DATA/Daily_Questionnaire.csv,7,\"unknown questionnaire type: \"\"Pause\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,8,\"unknown questionnaire type: \"\"Pause\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,9,\"unknown questionnaire type: \"\"Pause\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,10,\"unknown questionnaire type: "
               "\"\"Pause\"\"\"\n");
    // The empty object is a valid study that changes nothing, so it brings in Break beside the
    // other study's Pause: two Pause saves and one Break save make three.
    QTest::newRow("two studies: the break codes of both count")
        << Files{{QStringLiteral("p01/DATA/study-0123456789ab.json"),
                     studyWithBreak(PauseQuestionnaire)},
               {QStringLiteral("p01/DATA/study-ba9876543210.json"), QByteArray("{}")},
               {questionnaireFile, mixedSaves}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,0,0.0,0,0.0,0,0.0,0.0,0.0,0.0,0,0.0,0,5,3,0\n")
        << QByteArray();
    // Only SOD and Break are known here, which gives two questionnaires, one of them a break, and
    // six bad rows: two of MORNING and four of Pause.
    QTest::newRow("without a study, a study's own code is an unknown type")
        << Files{{questionnaireFile, mixedSaves}} << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,0,0.0,0,0.0,0,0.0,0.0,0.0,0.0,0,0.0,0,2,1,6\n")
        << QByteArray(
               "p01/DATA/Daily_Questionnaire.csv,3,\"unknown questionnaire type: "
               "\"\"MORNING\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,4,\"unknown questionnaire type: "
               "\"\"MORNING\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,7,\"unknown questionnaire type: \"\"Pause\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,8,\"unknown questionnaire type: \"\"Pause\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,9,\"unknown questionnaire type: \"\"Pause\"\"\"\n"
               "p01/DATA/Daily_Questionnaire.csv,10,\"unknown questionnaire type: "
               "\"\"Pause\"\"\"\n");

    // On this date the clock goes from 01:59:59 straight to 03:00:00. Steps are measured in real
    // time, so the three of them add up to 3.0 s and no gap of an hour appears.
    QTest::newRow("daylight-saving day: one real second across the skipped hour")
        << Files{{QStringLiteral("p01/DATA/2024-03-31-0159_recording.csv"),
               row("2024-03-31 01:59:58", "sitting") + row("2024-03-31 01:59:59", "sitting")
                   + row("2024-03-31 03:00:00", "sitting")
                   + row("2024-03-31 03:00:01", "standing")}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-03-31,4,3.0,0,0.0,1,3.0,0.0,0.0,0.0,0,3.0,0,0,0,0\n")
        << QByteArray();

    // The gap runs from 23:00 on the 14th to 01:00 on the 16th. Each of these days gets its own
    // 3600 s, while the 24 hours of the 15th appear nowhere because that day has no row.
    QTest::newRow("gap over a day without rows leaves that day out")
        << Files{{QStringLiteral("p01/DATA/2024-05-14-2300_recording.csv"),
               row("2024-05-14 23:00:00", "sitting") + row("2024-05-16 01:00:00", "standing")
                   + row("2024-05-16 01:00:01", "standing")}}
        << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,1,0.0,1,3600.0,1,0.0,0.0,0.0,0.0,0,0.0,0,0,0,0\n"
                      "p01,2024-05-16,2,1.0,1,3600.0,1,0.0,1.0,0.0,0.0,0,0.0,0,0,0,0\n")
        << QByteArray();

    // The same 7 s step is used on both sides of the limit: a gap with 5 s allowed, sitting time
    // with 10 s allowed.
    const QByteArray sevenSeconds
        = row("2024-05-14 10:00:00", "sitting") + row("2024-05-14 10:00:07", "sitting");
    QTest::newRow("step longer than --gap is a gap")
        << Files{{day14, sevenSeconds}} << 5.0 << 1800.0
        << QByteArray("p01,2024-05-14,2,0.0,1,7.0,1,0.0,0.0,0.0,0.0,0,0.0,0,0,0,0\n")
        << QByteArray();
    QTest::newRow("step within a longer --gap counts for the earlier row")
        << Files{{day14, sevenSeconds}} << 10.0 << 1800.0
        << QByteArray("p01,2024-05-14,2,7.0,0,0.0,1,7.0,0.0,0.0,0.0,0,7.0,0,0,0,0\n")
        << QByteArray();
}

void TestReport::dailySums()
{
    QFETCH(Files, files);
    QFETCH(double, gapSeconds);
    QFETCH(double, boutSeconds);
    QFETCH(QByteArray, daily);
    QFETCH(QByteArray, problems);

    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(it.key(), it.value()));
    const Report report
        = buildReport(sourcesOf({QStringLiteral("p01")}), optionsFor(gapSeconds, boutSeconds));
    // Compares the whole text, so a missing or additional day fails as well as a wrong number.
    QCOMPARE(dailyCsv(report), Header + daily);
    QCOMPARE(problemsCsv(report), "file,line,problem\n" + problems);
    // Bad rows and clock steps go into the problems list only; a warning here would mean that
    // something else went wrong.
    QVERIFY(report.warnings.isEmpty());
}

void TestReport::problemsBeyondAThousandAreCounted()
{
    QByteArray bytes = row("2024-05-14 10:00:00", "sitting");
    for (int i = 0; i < 1003; ++i)
        bytes += "x\r\n";
    QVERIFY(writeFile(QStringLiteral("p01/DATA/2024-05-14-1000_recording.csv"), bytes));
    const Report report = buildReport(sourcesOf({QStringLiteral("p01")}), optionsFor(5, 1800));

    QCOMPARE(dailyCsv(report),
        Header + "p01,2024-05-14,1,0.0,0,0.0,1,0.0,0.0,0.0,0.0,0,0.0,0,0,0,1003\n");
    const QList<QByteArray> lines = problemsCsv(report).split('\n');
    QCOMPARE(lines.size(), 1 + 1000 + 1 + 1); // header, listed, count, empty after the last
    QCOMPARE(lines.at(1),
        QByteArray("p01/DATA/2024-05-14-1000_recording.csv,2,\"1 field instead of 3: \"\"x\"\"\""));
    // Index 0 is the header and 1 to 1000 are the listed problems, so the summary is at 1001: 1003
    // - 1000 = 3. Its line field is empty because it stands for several rows.
    QCOMPARE(lines.at(1001),
        QByteArray("p01/DATA/2024-05-14-1000_recording.csv,,"
                   "3 more problems in this file not listed"));
}

void TestReport::studyCopyThatCannotBeReadIsListedAndIgnored_data()
{
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QByteArray>("problem"); // its line in problems.csv

    QTest::newRow("cut short") << QByteArray("{\n  \"questionnaires\": {\n")
                               << QByteArray("p01/DATA/study-0123456789ab.json,3,\"not a study "
                                             "file, ignored: unterminated object\"");
    QTest::newRow("a list") << QByteArray("[]")
                            << QByteArray("p01/DATA/study-0123456789ab.json,,\"not a study "
                                          "file, ignored: it holds no JSON object\"");
    QTest::newRow("a questionnaire without its code")
        << QByteArray("{ \"questionnaires\": { \"break\": { \"button\": \"Pause\" } } }")
        << QByteArray("p01/DATA/study-0123456789ab.json,,\"not a study file, ignored: break has "
                      "no code\"");
}

// A copy the report cannot read is listed and ignored: the folder counts as
// one without a study, so Break saves still count.
void TestReport::studyCopyThatCannotBeReadIsListedAndIgnored()
{
    QFETCH(QByteArray, copy);
    QFETCH(QByteArray, problem);
    QVERIFY(writeFile(QStringLiteral("p01/DATA/study-0123456789ab.json"), copy));
    QVERIFY(writeFile(
        QStringLiteral("p01/DATA/Daily_Questionnaire.csv"), save("Break", "2024-05-14_10:00:00")));
    const Report report = buildReport(sourcesOf({QStringLiteral("p01")}), optionsFor(5, 1800));
    // The last column stays 0: an unreadable study copy is a problem of the file, not a bad row.
    QCOMPARE(
        dailyCsv(report), Header + "p01,2024-05-14,0,0.0,0,0.0,0,0.0,0.0,0.0,0.0,0,0.0,0,1,1,0\n");
    QCOMPARE(problemsCsv(report), "file,line,problem\n" + problem + '\n');
    // Unlike a bad row, an ignored study copy also gives a warning, since it changes how the whole
    // folder is counted.
    QCOMPARE(report.warnings.size(), 1);
    QVERIFY2(
        report.warnings.front().startsWith("p01/DATA/study-0123456789ab.json: not a study file"),
        qPrintable(report.warnings.front()));
}

// Follows a study's break code as far as the timeline, where each mark tells whether it is a break
// questionnaire.
void TestReport::renamedBreakCodeIsABreakMark()
{
    QVERIFY(writeFile(
        QStringLiteral("p01/DATA/study-0123456789ab.json"), studyWithBreak(PauseQuestionnaire)));
    QVERIFY(writeFile(QStringLiteral("p01/DATA/Daily_Questionnaire.csv"),
        save("MORNING", "2024-05-14_09:00:00") + save("Pause", "2024-05-14_10:00:00")));
    const Report report = buildReport(sourcesOf({QStringLiteral("p01")}), optionsFor(5, 1800));
    const std::vector<TimelineBar> bars = report.timelineBars();
    QCOMPARE(bars.size(), std::size_t{1});
    // Two saves of two rows each give two marks, one per save.
    QCOMPARE(bars.front().marks.size(), std::size_t{2});
    // Marks count seconds from local midnight, so 09:00 is 32400.
    QCOMPARE(bars.front().marks[0].secondOfDay, 9 * 3600);
    QVERIFY(!bars.front().marks[0].breakQuestionnaire);
    QCOMPARE(bars.front().marks[1].secondOfDay, 10 * 3600);
    QVERIFY(bars.front().marks[1].breakQuestionnaire);
}

// The date in a recording's file name does not make a day by itself, and files of other kinds are
// not read, even when their text looks like a label.
void TestReport::folderWithoutDataHasNoDays_data()
{
    QTest::addColumn<Files>("files");
    QTest::newRow("empty folder") << Files{};
    QTest::newRow("empty recording file")
        << Files{{QStringLiteral("p01/DATA/2024-05-14-1000_recording.csv"), QByteArray()}};
    QTest::newRow("other files only")
        << Files{{QStringLiteral("p01/DATA/notes.txt"), QByteArray("sitting\r\n")}};
}

void TestReport::folderWithoutDataHasNoDays()
{
    QFETCH(Files, files);
    // The first case writes no file, so the folder has to be made here.
    QVERIFY(QDir().mkpath(QStringLiteral("p01/DATA")));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(it.key(), it.value()));
    const Report report = buildReport(sourcesOf({QStringLiteral("p01")}), optionsFor(5, 1800));
    QVERIFY(!report.hasData());
    QCOMPARE(dailyCsv(report), Header);
}

// The name comes from the resolved path, not from the argument's text: p07/DATA/../../copy leads
// to copy. That folder holds its recording directly, so it gives its own name, whereas DATA gives
// its parent's.
void TestReport::participantNameComesFromTheFolder_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("participant");
    QTest::newRow("DATA folder: its parent's name") << "p07/DATA"
                                                    << "p07";
    QTest::newRow("folder holding DATA") << "p07"
                                         << "p07";
    QTest::newRow("folder holding DATA, with a trailing slash") << "p07/"
                                                                << "p07";
    QTest::newRow("renamed data folder") << "p07/DATA/../../copy"
                                         << "copy";
}

void TestReport::participantNameComesFromTheFolder()
{
    QFETCH(QString, argument);
    QFETCH(QString, participant);
    const QByteArray bytes = row("2024-05-14 10:00:00", "sitting");
    // Both folders exist in every case and hold the same bytes, so only the argument decides which
    // name comes out.
    QVERIFY(writeFile(QStringLiteral("p07/DATA/2024-05-14-1000_recording.csv"), bytes));
    QVERIFY(writeFile(QStringLiteral("copy/2024-05-14-1000_recording.csv"), bytes));

    std::vector<ParticipantSource> sources;
    QVERIFY(resolveFolders({argument}, sources, nullptr));
    QCOMPARE(sources.size(), std::size_t{1});
    QCOMPARE(sources.front().name, participant);
    const Report report = buildReport(sources, optionsFor(5, 1800));
    // Building the report as well shows that the folder's file was found, not just that its name
    // was right.
    QCOMPARE(dailyCsv(report),
        Header + participant.toUtf8()
            + ",2024-05-14,1,0.0,0,0.0,1,0.0,0.0,0.0,0.0,0,0.0,0,0,0,0\n");
}

// Half a tenth is 50,000,000 ns. 12.35 s is exactly 12.3 s plus that half, a tie that whole
// nanoseconds keep exact, while a double cannot hold 12.35 precisely.
void TestReport::secondsHaveOneDecimal_data()
{
    QTest::addColumn<qint64>("nanoseconds");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << qint64{0} << QByteArray("0.0");
    QTest::newRow("just under half a tenth rounds down") << qint64{49'999'999} << QByteArray("0.0");
    QTest::newRow("half a tenth rounds up") << qint64{50'000'000} << QByteArray("0.1");
    QTest::newRow("12.35 rounds up") << qint64{12'350'000'000} << QByteArray("12.4");
    QTest::newRow("a whole day") << qint64{86'400'000'000'000} << QByteArray("86400.0");
}

void TestReport::secondsHaveOneDecimal()
{
    QFETCH(qint64, nanoseconds);
    QFETCH(QByteArray, text);
    QCOMPARE(secondsField(nanoseconds), text);
}

// Provides a main without a GUI application. The .moc file has to be included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
