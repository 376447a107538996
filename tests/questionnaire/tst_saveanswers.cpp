/*
 * Runs questionnaire saves in a temporary working folder and compares the resulting file byte for
 * byte. Each save settles the break times from three sources: the record as the window opened, the
 * typed entries and the record as it stands now. It then appends all rows in one call and clears
 * from the record the times it used. Many tests pass their own appender, which can fail or change
 * the record between settling and clearing. A retry needs the same opened times and what the
 * failed attempt took from the entries. QuestionnaireSave carries both by itself, while direct
 * callers of saveAnswers pass them on.
 */
#include "questionnaire/saveanswers.h"

#include "base/datafiles.h"
#include "base/rowfile.h"
#include "breaktimesfixture.h"
#include "failingfilecalls.h"
#include "fakeclock.h"
#include "filesizelimit.h"
#include "heldfile.h"
#include "outputcapture.h"
#include "questionnaire/catalogue.h"
#include "systemfaults.h"
#include "workdir.h"

#include <QtTest>

using namespace zelto;

namespace {

// The record holds this word for a time that was not detected. It reaches the rows of
// questionnaires that do not ask for break times; the after-break questionnaire replaces it with
// the entry, even an empty one.
const QString Unknown = QStringLiteral("unknown");

// A row of an earlier day's save, in the questionnaire file before a test's save.
const QByteArray EarlierSave = "\"SOD,Q_SleepQ,0,,unknown,unknown,2024-05-14_09:00:00\"\r\n";

// Makes DATA/ with a questionnaire file that holds EarlierSave.
bool writeEarlierSave()
{
    // Opening a file does not create its folder, so mkdir has to come first in the chain below.
    // The path is relative, so callers set up their TempWorkDir before calling this. The QFile
    // closes on return, which puts the buffered row on disk before a save appends to it.
    QFile file(datafiles::QuestionnaireFile);
    return QDir().mkdir(QStringLiteral("DATA")) && file.open(QIODevice::WriteOnly)
        && file.write(EarlierSave) == EarlierSave.size();
}
const QString DetectedStart = QStringLiteral("2024-05-14_10:02:11");
const QString DetectedEnd = QStringLiteral("2024-05-14_10:30:40");
// One second after saveTime(), so it differs from both detected times and from the time stamp in
// the rows. Wherever it shows up, it came from a break recorded after the window opened.
const QString Later = QStringLiteral("2024-05-14_10:33:06");

// The slider values go by position to Q_Recovery, Q_Motivation and Q_Energy. They are all
// different, so swapped rows would show in the expected bytes.
FormAnswers breakAnswers(const QString& start, const QString& end)
{
    FormAnswers a;
    // The run of spaces belongs to the option's text and must reach the file unshortened.
    a.answer = QStringLiteral("Social         (Non-work conversation)");
    a.sliderValues = {1, 2, 0};
    a.startEntry = start;
    a.endEntry = end;
    return a;
}

// Gives the stamp 2024-05-14_10:33:05 at the end of each saved row. The tests never move the
// clock, so a retry writes the same stamp as the failed attempt would have.
QDateTime saveTime()
{
    return QDateTime(QDate(2024, 5, 14), QTime(10, 33, 5));
}

} // namespace

// Needed before BreakTimes can be a column type in a data table. It stands outside the unnamed
// namespace because the macro specialises a Qt template, which has to happen at global scope.
Q_DECLARE_METATYPE(BreakTimes)

class TestSaveAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds the tests through these slots. One whose name ends in _data is not a test
    // itself: it fills the table for the slot without that ending, which then runs once per table
    // row.
    void row_data();
    void row();

    void settle_data();
    void settle();
    void settleRetry_data();
    void settleRetry();

    void reset_data();
    void reset();

    void breakTimeSetDuringSaveSurvives();
    void saveWritesTheTimesAsOpened_data();
    void saveWritesTheTimesAsOpened();
    void retryWritesTheTimesAsOpened();
    void failedSaveLeavesTheFileAsItWas_data();
    void failedSaveLeavesTheFileAsItWas();
    void saveWhileAnotherProgramHoldsTheFileWritesNothing();
    void closeErrorAfterTheWriteDoesNotWriteAgain();
    void sliderWithoutValueSavesZero();
    void savedOnDay_data();
    void savedOnDay();
    void saveKeepsReasonAndRetriesOnce_data();
    void saveKeepsReasonAndRetriesOnce();
};

// The expected bytes fix the row format: seven values joined by bare commas, one pair of double
// quotes around the whole row rather than around each value, and a carriage return and line feed
// at the end.
void TestSaveAnswers::row_data()
{
    QTest::addColumn<QString>("qtype");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QByteArray>("expected");

    const QString social = QStringLiteral("Social         (Non-work conversation)");
    QTest::newRow("break example") << "Break"
                                   << "Q_Recovery" << 1 << social << DetectedStart << "10:31"
                                   << QByteArray("\"Break,Q_Recovery,1,Social         (Non-work "
                                                 "conversation),2024-05-14_10:02:11,10:31,"
                                                 "2024-05-14_10:33:05\"\r\n");
    // A null answer leaves nothing between its commas, while the undetected times appear as the
    // word unknown.
    QTest::newRow("negative value, no answer")
        << "SOD"
        << "Q_SleepQ" << -2 << QString() << Unknown << Unknown
        << QByteArray("\"SOD,Q_SleepQ,-2,,unknown,unknown,2024-05-14_10:33:05\"\r\n");
    // Three empty values between the slider value and the save time need 3 + 1 = 4 commas.
    // Dropping an empty value would shift the later ones into the wrong place.
    QTest::newRow("empty answer and break times: four commas")
        << "Break"
        << "Q_Energy" << 0 << QString() << QString() << QString()
        << QByteArray("\"Break,Q_Energy,0,,,,2024-05-14_10:33:05\"\r\n");
    // The whole row stands in double quotes, so a quote inside it has to be doubled, or a reader
    // would take it for the end of the row.
    QTest::newRow("typed double quote written twice")
        << "Break"
        << "Q_Energy" << 0 << QString() << "10\"31" << QString()
        << QByteArray("\"Break,Q_Energy,0,,10\"\"31,,2024-05-14_10:33:05\"\r\n");
    // The comma gets no marking of its own: split at the commas, this row gives eight pieces
    // instead of seven, with 10 and 31 apart.
    QTest::newRow("typed comma stays bare")
        << "Break"
        << "Q_Energy" << 2 << QString() << "10,31" << QString()
        << QByteArray("\"Break,Q_Energy,2,,10,31,,2024-05-14_10:33:05\"\r\n");
    // The two escaped bytes are one accented letter in UTF-8. It is one character in the QString
    // and has to be two bytes again in the row.
    QTest::newRow("typed text outside ASCII as UTF-8")
        << "Break"
        << "Q_Energy" << 0 << QString() << QString::fromUtf8("10:31 \xc3\xa9") << QString()
        << QByteArray("\"Break,Q_Energy,0,,10:31 \xc3\xa9,,2024-05-14_10:33:05\"\r\n");
}

void TestSaveAnswers::row()
{
    QFETCH(QString, qtype);
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QString, answer);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QByteArray, expected);
    QCOMPARE(questionnaireRow(qtype, key, value, answer, BreakTimes{start, end},
                 QStringLiteral("2024-05-14_10:33:05")),
        expected);
}

// The rule is applied to start and end separately. A detected time wins over the entry; an unknown
// one is replaced by the entry if the questionnaire asks for break times, and stays unknown
// otherwise.
void TestSaveAnswers::settle_data()
{
    QTest::addColumn<bool>("breakQuestionnaire");
    QTest::addColumn<QString>("recordedStart");
    QTest::addColumn<QString>("recordedEnd");
    QTest::addColumn<QString>("typedStart");
    QTest::addColumn<QString>("typedEnd");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("both unknown, nothing typed: empty, not unknown")
        << true << Unknown << Unknown << QString() << QString() << QString() << QString();
    QTest::newRow("both unknown, both typed") << true << Unknown << Unknown << "10:02"
                                              << "10:31"
                                              << "10:02"
                                              << "10:31";
    // The two times are independent: the start comes from the record although its entry is empty,
    // and the end comes from the entry.
    QTest::newRow("known start, typed end")
        << true << DetectedStart << Unknown << QString() << "10:31" << DetectedStart << "10:31";
    QTest::newRow("typed start, known end")
        << true << Unknown << DetectedEnd << "10:02" << QString() << "10:02" << DetectedEnd;
    // The entries x and y could not be mistaken for times, so either of them in the result would
    // show that an entry had replaced a detected time.
    QTest::newRow("both known: entries ignored") << true << DetectedStart << DetectedEnd << "x"
                                                 << "y" << DetectedStart << DetectedEnd;
    // Settling neither trims nor parses an entry and does not double the quote either; that
    // happens in questionnaireRow when the row is built.
    QTest::newRow("typed text is taken unchanged") << true << Unknown << Unknown << " 9 : 5\""
                                                   << "later"
                                                   << " 9 : 5\""
                                                   << "later";
    QTest::newRow("other questionnaire keeps unknown")
        << false << Unknown << Unknown << QString() << QString() << Unknown << Unknown;
    QTest::newRow("other questionnaire keeps a detected start")
        << false << DetectedStart << Unknown << QString() << QString() << DetectedStart << Unknown;
}

void TestSaveAnswers::settle()
{
    QFETCH(bool, breakQuestionnaire);
    QFETCH(QString, recordedStart);
    QFETCH(QString, recordedEnd);
    QFETCH(QString, typedStart);
    QFETCH(QString, typedEnd);
    QFETCH(QString, start);
    QFETCH(QString, end);

    BreakTimesRecord record;
    setBreakTimes(record, recordedStart, recordedEnd);
    FormAnswers answers;
    // The start-of-work questionnaire has no time entries, so its answers stay as constructed and
    // the typed columns of those rows are not used.
    if (breakQuestionnaire) {
        answers.startEntry = typedStart;
        answers.endEntry = typedEnd;
    }
    const QuestionnaireDefinition& def
        = breakQuestionnaire ? catalogue::afterBreak() : catalogue::startOfWork();

    // The window shows the record as it stands when nothing happens meanwhile.
    const BreakTimes settled = settleBreakTimes(record, record.read(), def, answers);
    QCOMPARE(settled.start, start);
    QCOMPARE(settled.end, end);
    // The record holds what was settled, so a failed save keeps it.
    QCOMPARE(record.read(), settled);
}

// The first attempt leaves 10:13 in the record. These rows give what the record holds just before
// the retry and what it must hold afterwards.
void TestSaveAnswers::settleRetry_data()
{
    QTest::addColumn<QString>("recordedBeforeRetry");
    QTest::addColumn<QString>("recordedAfter");

    QTest::newRow("corrected entry is taken again") << "10:13"
                                                    << "10:31";
    // Later differs from the 10:13 that was taken from the entry, so it must be a newly detected
    // start. The retry still returns 10:31 for its rows but leaves Later in the record.
    QTest::newRow("break start detected meanwhile is kept for the next questionnaire")
        << Later << Later;
}

// A save that failed left the typed start in the record; the participant
// corrects the entry and saves again.
void TestSaveAnswers::settleRetry()
{
    QFETCH(QString, recordedBeforeRetry);
    QFETCH(QString, recordedAfter);

    BreakTimesRecord record;
    // A new record reads unknown for both times, so this window asks for both.
    const BreakTimes opened = record.read();
    FormAnswers answers = breakAnswers("10:13", QString());
    // Filled by the first settling and handed to the second. It tells a record value that came
    // from an entry, which a corrected entry may replace, from a detected one, which must stay.
    TakenFromEntries taken;
    settleBreakTimes(record, opened, catalogue::afterBreak(), answers, {}, &taken);
    QCOMPARE(taken.start, std::optional<QString>("10:13"));
    // An empty entry counts as taken: the optional holds an empty string instead of being without
    // a value, just as the record now holds an empty end instead of unknown.
    QCOMPARE(taken.end, std::optional<QString>(QString()));

    // For the first row this stores the 10:13 that is there already and changes nothing; for the
    // second it plays the part of the break check between failure and retry.
    record.recordStart(recordedBeforeRetry);
    answers.startEntry = QStringLiteral("10:31");
    const BreakTimes settled
        = settleBreakTimes(record, opened, catalogue::afterBreak(), answers, taken);
    // The retry writes what the window asked for, the corrected entry.
    QCOMPARE(settled.start, QStringLiteral("10:31"));
    QCOMPARE(settled.end, QString());
    // The returned times and the record may part here: after a start detected meanwhile,
    // settled.start is 10:31 while the record keeps Later.
    QCOMPARE(record.read().start, recordedAfter);
}

// A time goes back to unknown if the record still holds the value the save used. A different value
// was recorded later and belongs to the next questionnaire.
void TestSaveAnswers::reset_data()
{
    QTest::addColumn<QString>("startNow");
    QTest::addColumn<QString>("endNow");
    QTest::addColumn<QString>("startAfter");
    QTest::addColumn<QString>("endAfter");

    // The save used start DetectedStart and end "10:31".
    QTest::newRow("both as used: both reset") << DetectedStart << "10:31" << Unknown << Unknown;
    // The start is now 10:33:06 and not the 10:02:11 that was saved, so it stays; the end still
    // equals 10:31 and is cleared.
    QTest::newRow("new break start meanwhile survives") << Later << "10:31" << Later << Unknown;
    QTest::newRow("new break end meanwhile survives") << DetectedStart << Later << Unknown << Later;
    QTest::newRow("both new meanwhile survive") << Later << Later << Later << Later;
}

void TestSaveAnswers::reset()
{
    QFETCH(QString, startNow);
    QFETCH(QString, endNow);
    QFETCH(QString, startAfter);
    QFETCH(QString, endAfter);

    BreakTimesRecord record;
    setBreakTimes(record, startNow, endNow);
    resetBreakTimes(record, BreakTimes{DetectedStart, QStringLiteral("10:31")});
    QCOMPARE(record.read(), (BreakTimes{startAfter, endAfter}));
}

// Covers the gap between settling the times and clearing them. Clearing without comparing would
// lose a break that starts while the disk is being written.
void TestSaveAnswers::breakTimeSetDuringSaveSurvives()
{
    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    setBreakTimes(record, DetectedStart, Unknown);

    // The break check records a new break start while the rows are written.
    int calls = 0;
    // saveAnswers calls this once the rows are built and before it clears the record, so the new
    // start lands in that gap. The rows still go to the real appendRows.
    const RowAppender appendWithBreakStart
        = [&](const QString& path, const QByteArray& rows, QString* error) {
              ++calls;
              record.recordStart(Later);
              return appendRows(path, rows, error);
          };
    // The start was detected, so the x typed for it must not reach the rows. The end is unknown,
    // so 10:31 is taken from its entry.
    const SaveOutcome outcome = saveAnswers(catalogue::afterBreak(), breakAnswers("x", "10:31"),
        record, record.read(), clock, {}, datafiles::QuestionnaireFile, appendWithBreakStart);
    QVERIFY(outcome.saved);
    // All rows go out in a single append, so they are stored together or not at all. The count of
    // 3 below is one row for each slider of the after-break questionnaire.
    QCOMPARE(calls, 1);
    // Every row carries the times settled before the write.
    QCOMPARE(dir.read(datafiles::QuestionnaireFile).count("2024-05-14_10:02:11,10:31,"), 3);
    QCOMPARE(record.read(), (BreakTimes{Later, Unknown}));
}

// The opened times decide what goes into the rows, and the times at saving decide what is left
// afterwards. A value recorded after opening is never written by this save and never cleared by
// it.
void TestSaveAnswers::saveWritesTheTimesAsOpened_data()
{
    QTest::addColumn<bool>("breakQuestionnaire");
    QTest::addColumn<BreakTimes>("opened"); // the record as the window opened
    QTest::addColumn<BreakTimes>("atSave"); // the record as Save is pressed
    QTest::addColumn<QString>("typedStart");
    QTest::addColumn<QString>("typedEnd");
    QTest::addColumn<QByteArray>("written"); // values 5 and 6 of every row
    QTest::addColumn<BreakTimes>("after");

    const BreakTimes known{DetectedStart, DetectedEnd};
    // The detected start and the typed 10:31 are written. Both are in the record after settling
    // and both were used, so both are cleared.
    QTest::newRow("nothing recorded meanwhile: as the record stands")
        << true << BreakTimes{DetectedStart, Unknown} << BreakTimes{DetectedStart, Unknown}
        << QString() << "10:31" << QByteArray("2024-05-14_10:02:11,10:31") << BreakTimes::unknown();
    // The rows get the start from opening, 10:02:11. The record has moved on to 10:33:06, which
    // stays, while the unchanged end is cleared.
    QTest::newRow("new break start meanwhile: the shown times, the new start kept")
        << true << known << BreakTimes{Later, DetectedEnd} << QString() << QString()
        << QByteArray("2024-05-14_10:02:11,2024-05-14_10:30:40") << BreakTimes{Later, Unknown};
    QTest::newRow("both asked, start detected meanwhile: the typed times, the start kept")
        << true << BreakTimes::unknown() << BreakTimes{Later, Unknown} << "10:02"
        << "10:31" << QByteArray("10:02,10:31") << BreakTimes{Later, Unknown};
    // The window opened without an end, so its entry counts although an end was detected before
    // Save was pressed. That end stays for the next questionnaire, and the start that was used is
    // cleared.
    QTest::newRow("end asked, end detected meanwhile: the typed end, the end kept")
        << true << BreakTimes{DetectedStart, Unknown} << BreakTimes{DetectedStart, Later}
        << QString() << "10:31" << QByteArray("2024-05-14_10:02:11,10:31")
        << BreakTimes{Unknown, Later};
    // With both times empty, the written column is just the comma between them. The bytes looked
    // for then have three commas in a row before the save time.
    QTest::newRow("both asked, both detected meanwhile: empty entries, both kept")
        << true << BreakTimes::unknown() << BreakTimes{Later, Later} << QString() << QString()
        << QByteArray(",") << BreakTimes{Later, Later};
    // This questionnaire has no entries to fall back on, so the rows say unknown, as at opening,
    // even though the record has a start by now.
    QTest::newRow("other questionnaire, start detected meanwhile: unknown, the start kept")
        << false << BreakTimes::unknown() << BreakTimes{Later, Unknown} << QString() << QString()
        << QByteArray("unknown,unknown") << BreakTimes{Later, Unknown};
    QTest::newRow("other questionnaire, new break start meanwhile: the times as opened")
        << false << known << BreakTimes{Later, DetectedEnd} << QString() << QString()
        << QByteArray("2024-05-14_10:02:11,2024-05-14_10:30:40") << BreakTimes{Later, Unknown};
}

// The break check records while the window is open; the save writes the
// times as the window opened with them and leaves the later ones recorded.
void TestSaveAnswers::saveWritesTheTimesAsOpened()
{
    QFETCH(bool, breakQuestionnaire);
    QFETCH(BreakTimes, opened);
    QFETCH(BreakTimes, atSave);
    QFETCH(QString, typedStart);
    QFETCH(QString, typedEnd);
    QFETCH(QByteArray, written);
    QFETCH(BreakTimes, after);

    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    // The record is set to its later state at once, while the opened times are passed separately
    // below. That gives the same result as a break check that records while the window is open.
    setBreakTimes(record, atSave.start, atSave.end);
    FormAnswers answers;
    if (breakQuestionnaire)
        answers = breakAnswers(typedStart, typedEnd);
    const QuestionnaireDefinition& def
        = breakQuestionnaire ? catalogue::afterBreak() : catalogue::startOfWork();

    const SaveOutcome outcome = saveAnswers(def, answers, record, opened, clock);
    QVERIFY(outcome.saved);
    const QByteArray file = dir.read(datafiles::QuestionnaireFile);
    // Taken from the definition because the two questionnaires used here need not have the same
    // number of sliders.
    const qsizetype rowCount = def.sliderQuestions.size();
    QCOMPARE(file.count("\r\n"), rowCount);
    // The line above counts the rows, and this counts those that end in the expected times and
    // stamp. Equal counts mean that no row differs.
    QCOMPARE(file.count("," + written + ",2024-05-14_10:33:05\"\r\n"), rowCount);
    QCOMPARE(record.read(), after);
}

// A failed save of a window that asked for the start, a break start detected
// before the retry: the retry writes the corrected entry, and the detected
// start stays for the next questionnaire.
void TestSaveAnswers::retryWritesTheTimesAsOpened()
{
    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    // With the end known and the start unknown, this window asks for the start alone.
    setBreakTimes(record, Unknown, DetectedEnd);
    bool fail = true;
    // The flag is captured by reference, so the one appender held by the QuestionnaireSave fails
    // at first and works after the flag is cleared. On NotWritten it also sets the error text,
    // which the save passes on as its reason.
    const RowAppender append = [&](const QString& path, const QByteArray& bytes, QString* error) {
        if (fail) {
            *error = QStringLiteral("DATA/Daily_Questionnaire.csv: No space left on device");
            return AppendResult::NotWritten;
        }
        return appendRows(path, bytes, error);
    };
    // Constructing the save notes the times as opened. It therefore has to come after
    // setBreakTimes and before the start recorded below, or Later would count as a time the window
    // had shown.
    QuestionnaireSave save(
        catalogue::afterBreak(), record, clock, datafiles::QuestionnaireFile, append);
    QCOMPARE(save.opened(), (BreakTimes{Unknown, DetectedEnd}));
    record.recordStart(Later);

    StderrCapture err;
    QVERIFY(!save.save(breakAnswers("10:2", QString())).saved);
    QVERIFY(!QFile::exists(datafiles::QuestionnaireFile));
    // The typed 10:2 was settled for the rows of the failed save, but it did not replace the start
    // detected in the meantime.
    QCOMPARE(record.read(), (BreakTimes{Later, DetectedEnd}));

    fail = false;
    QVERIFY(save.save(breakAnswers("10:02", QString())).saved);
    // The corrected start from the entry, the end known at opening, then the save time. The choice
    // answer is repeated in each of the three rows.
    const QByteArray tail = ",10:02,2024-05-14_10:30:40,2024-05-14_10:33:05\"\r\n";
    const QByteArray social = "Social         (Non-work conversation)";
    QCOMPARE(dir.read(datafiles::QuestionnaireFile),
        "\"Break,Q_Recovery,1," + social + tail + "\"Break,Q_Motivation,2," + social + tail
            + "\"Break,Q_Energy,0," + social + tail);
    QCOMPARE(record.read(), (BreakTimes{Later, Unknown}));
    // The opened times stay as they were even after a successful save has cleared the end from the
    // record.
    QCOMPARE(save.opened(), (BreakTimes{Unknown, DetectedEnd}));
}

// The two failures differ in what reaches the disk: the first writes nothing, while the second
// gets one whole row out and then has to take it back.
void TestSaveAnswers::failedSaveLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("diskFillsAfterFirstRow");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the append fails")
        << false << "DATA/Daily_Questionnaire.csv: No space left on device";
    // The full disk is imitated with a limit on file size, so the system reports a file that is
    // too large instead of a lack of space.
    QTest::newRow("the disk fills after the first row")
        << true << "DATA/Daily_Questionnaire.csv: File too large";
}

// A save that fails half way leaves no row of it behind, so the next Save
// writes each row once.
void TestSaveAnswers::failedSaveLeavesTheFileAsItWas()
{
    QFETCH(bool, diskFillsAfterFirstRow);
    QFETCH(QString, reason);
    // Skips just the table row that needs the limit; the other row runs on any system.
    if (const char* why = FileSizeLimit::unavailable(); why && diskFillsAfterFirstRow)
        QSKIP(why);
    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    const QByteArray earlier = EarlierSave;
    QVERIFY(writeEarlierSave());
    const QByteArray rows = "\"Break,Q_Recovery,1,Social         (Non-work "
                            "conversation),10:02,,2024-05-14_10:33:05\"\r\n"
                            "\"Break,Q_Motivation,2,Social         (Non-work "
                            "conversation),10:02,,2024-05-14_10:33:05\"\r\n"
                            "\"Break,Q_Energy,0,Social         (Non-work "
                            "conversation),10:02,,2024-05-14_10:33:05\"\r\n";
    // Adding 2 includes the line end itself, which makes this the length in bytes of the first
    // row.
    const qsizetype firstRow = rows.indexOf("\r\n") + 2;

    bool fail = true;
    const RowAppender append = [&](const QString& path, const QByteArray& bytes, QString* error) {
        if (fail && !diskFillsAfterFirstRow) {
            *error = QStringLiteral("DATA/Daily_Questionnaire.csv: No space left on device");
            return AppendResult::NotWritten;
        }
        return appendRows(path, bytes, error);
    };
    const FormAnswers answers = breakAnswers("10:02", QString());
    // The limit exists for one of the two table rows and has to end before the retry, so its
    // lifetime is controlled by hand.
    std::optional<FileSizeLimit> limit;
    if (diskFillsAfterFirstRow) {
        // Leaves room for the earlier row and exactly one new one. The append of three rows thus
        // stops at a row boundary, where the remaining file would look complete and the loss would
        // be hard to notice.
        limit.emplace(earlier.size() + firstRow);
        QVERIFY(limit->isSet());
    }
    const BreakTimes opened = record.read();
    SaveOutcome outcome = saveAnswers(catalogue::afterBreak(), answers, record, opened, clock, {},
        datafiles::QuestionnaireFile, append);
    // Lifted before the retry, which must grow the file past this size.
    limit.reset();
    QVERIFY(!outcome.saved);
    QCOMPARE(outcome.error, reason);
    // Equal to the earlier bytes: the row that did fit has been removed again. Left in place, it
    // would be stored twice after the retry.
    QCOMPARE(dir.read(datafiles::QuestionnaireFile), earlier);
    // The settled times survive the failure, including the empty end, which is now an empty string
    // and no longer unknown.
    QCOMPARE(record.read(), (BreakTimes{"10:02", QString()}));

    fail = false;
    // The retry gets the same opened times and the outcome's taken entries. Without the latter,
    // the 10:02 in the record would look like a start detected after opening and would be left
    // there.
    outcome = saveAnswers(catalogue::afterBreak(), answers, record, opened, clock, outcome.taken,
        datafiles::QuestionnaireFile, append);
    QVERIFY(outcome.saved);
    QCOMPARE(dir.read(datafiles::QuestionnaireFile), earlier + rows);
    QCOMPARE(record.read(), (BreakTimes{Unknown, Unknown}));
}

// A researcher has the questionnaire file open in a spreadsheet program,
// which lets others read it but not write to it: Save writes nothing and
// says that the file is held; once it is closed, the next Save writes each
// row once.
void TestSaveAnswers::saveWhileAnotherProgramHoldsTheFileWritesNothing()
{
    if (const char* why = HeldFile::unavailable())
        QSKIP(why);
    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    // The earlier row must be on disk before HeldFile takes hold of the file, and it shows that a
    // refused write does not shorten what is there.
    const QByteArray earlier = EarlierSave;
    QVERIFY(writeEarlierSave());
    HeldFile held(datafiles::QuestionnaireFile);
    QVERIFY(held.isHeld());
    StderrCapture err;
    const BreakTimes opened = record.read();
    // The empty braces are answers with no slider values, so every slider is saved as 0, and the
    // undetected times are saved as unknown.
    SaveOutcome outcome = saveAnswers(catalogue::endOfWork(), {}, record, opened, clock);
    QVERIFY(!outcome.saved);
    // The expected text is a regular expression and not a fixed string. The outcome's own error
    // goes into the failure message, so a mismatch can be read.
    QVERIFY2(HeldFile::appendFailure(datafiles::QuestionnaireFile).match(outcome.error).hasMatch(),
        qPrintable(outcome.error));
    QCOMPARE(dir.read(datafiles::QuestionnaireFile), earlier);
    // One line and no more, with the same reason that the outcome carries.
    QCOMPARE(err.lines(), QStringList{"Questionnaire answers not saved: " + outcome.error});

    held.release();
    outcome = saveAnswers(catalogue::endOfWork(), {}, record, opened, clock, outcome.taken);
    QVERIFY(outcome.saved);
    QCOMPARE(dir.read(datafiles::QuestionnaireFile),
        earlier
            + "\"EOD,Q_NeedEnd,0,,unknown,unknown,2024-05-14_10:33:05\"\r\n"
              "\"EOD,Q_NervEnd,0,,unknown,unknown,2024-05-14_10:33:05\"\r\n"
              "\"EOD,Q_ControlEnd,0,,unknown,unknown,2024-05-14_10:33:05\"\r\n"
              "\"EOD,Q_RevTenseEnd,0,,unknown,unknown,2024-05-14_10:33:05\"\r\n");
}

// The rows went out whole; closing the file reported an error after that.
// Writing them again could store them twice: the save counts as done.
void TestSaveAnswers::closeErrorAfterTheWriteDoesNotWriteAgain()
{
    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    // Closing reports an input/output error although the rows have been written, which sets this
    // apart from a failed append.
    FailingFileCalls failing(FailingFileCalls::Call::Close, 1, systemfaults::ioError());
    StderrCapture err;
    const SaveOutcome outcome
        = saveAnswers(catalogue::endOfWork(), {}, record, record.read(), clock);
    QVERIFY(outcome.saved);
    const QString ioError = systemfaults::text(systemfaults::ioError());
    // A saved outcome can still carry an error text, so callers have to decide by the saved flag
    // and not by whether the error is empty.
    QCOMPARE(outcome.error, "DATA/Daily_Questionnaire.csv: " + ioError);
    // One row for each of the four sliders; eight would mean that the rows had been written a
    // second time.
    QCOMPARE(dir.read(datafiles::QuestionnaireFile).count("\"EOD,"), 4);
    QCOMPARE(err.lines(),
        QStringList{"Questionnaire answers written, but DATA/Daily_Questionnaire.csv: " + ioError
            + " (reported on closing the file); they are not written again"});
    QCOMPARE(record.read(), (BreakTimes{Unknown, Unknown}));
}

void TestSaveAnswers::sliderWithoutValueSavesZero()
{
    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    FormAnswers answers;
    // One value for four sliders: Q_NeedEnd gets 2, and the three positions past the end of the
    // list are saved as 0, so each slider still has its row.
    answers.sliderValues = {2};
    QVERIFY(saveAnswers(catalogue::endOfWork(), answers, record, record.read(), clock).saved);
    QCOMPARE(dir.read(datafiles::QuestionnaireFile),
        QByteArray("\"EOD,Q_NeedEnd,2,,unknown,unknown,2024-05-14_10:33:05\"\r\n"
                   "\"EOD,Q_NervEnd,0,,unknown,unknown,2024-05-14_10:33:05\"\r\n"
                   "\"EOD,Q_ControlEnd,0,,unknown,unknown,2024-05-14_10:33:05\"\r\n"
                   "\"EOD,Q_RevTenseEnd,0,,unknown,unknown,2024-05-14_10:33:05\"\r\n"));
}

void TestSaveAnswers::savedOnDay_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file at all
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("saved");

    // The rows are built with questionnaireRow, so what savedOn reads here is what a save writes.
    // This one is on the day asked about, and the next one is a second before that day begins.
    const QByteArray today = questionnaireRow(QStringLiteral("SOD"), QStringLiteral("Q_SleepQ"), 1,
        QString(), {QStringLiteral("unknown"), QStringLiteral("unknown")},
        QStringLiteral("2024-03-05_08:59:59"));
    const QByteArray yesterday = questionnaireRow(QStringLiteral("SOD"), QStringLiteral("Q_SleepQ"),
        1, QString(), {QStringLiteral("unknown"), QStringLiteral("unknown")},
        QStringLiteral("2024-03-04_23:59:59"));
    // An answer and typed break times may hold commas, quotes and dates.
    const QByteArray tricky = questionnaireRow(QStringLiteral("Break"), QStringLiteral("Q_Energy"),
        0, QStringLiteral("Coffee, \"lunch\""),
        {QStringLiteral("2024-03-05_10:00:00"), QStringLiteral("10:30, or so")},
        QStringLiteral("2024-03-04_11:00:00"));

    // The dash keeps a missing file apart from an empty one. Neither is an error; both mean that
    // nothing was saved.
    QTest::newRow("no file") << QByteArray("-") << "SOD" << false;
    QTest::newRow("empty file") << QByteArray() << "SOD" << false;
    QTest::newRow("saved today") << yesterday + today << "SOD" << true;
    QTest::newRow("saved yesterday only") << yesterday << "SOD" << false;
    QTest::newRow("another code today") << today << "EOD" << false;
    // SO is the beginning of SOD, so the whole code has to match and not just the start of the
    // row.
    QTest::newRow("a code that begins the same") << today << "SO" << false;
    // The break start in this row is on 2024-03-05, but the row was saved on 2024-03-04. The day
    // counts from the save time alone.
    QTest::newRow("today only in the answer and break times") << tricky << "Break" << false;
    // Removing six bytes takes the line end, the closing quote and the seconds, so the row ends in
    // 08:59. A row that was not finished does not count as saved.
    QTest::newRow("today's row cut short") << today.left(today.size() - 6) << "SOD" << false;
    // Bytes that are not UTF-8, a quote that is never closed and a line of commas come first. None
    // of them may hide the good row that follows.
    QTest::newRow("garbled lines before today's row")
        << QByteArray("\xff\xfe garbage\n\"unclosed\n,,,\n") + today << "SOD" << true;
    // Here the two bytes of the line end are missing but the closing quote is there, so the values
    // are complete and the row counts.
    QTest::newRow("today's row without its line end") << today.chopped(2) << "SOD" << true;
}

void TestSaveAnswers::savedOnDay()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, code);
    QFETCH(bool, saved);
    TempWorkDir dir;
    if (file != "-") {
        QVERIFY(QDir().mkpath(QStringLiteral("DATA")));
        // Declared inside this block so that it closes at the end of it, which puts the bytes on
        // disk before savedOn reads the file.
        QFile out(datafiles::QuestionnaireFile);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file), file.size());
    }
    QCOMPARE(savedOn(code, QDate(2024, 3, 5)), saved);
}

void TestSaveAnswers::saveKeepsReasonAndRetriesOnce_data()
{
    QTest::addColumn<QString>("firstStart");
    QTest::addColumn<QString>("retryStart");
    QTest::newRow("saved again as it was") << "10:02"
                                           << "10:02";
    // After the failure the record holds 10:2. The retry must replace it with 10:02 in the rows
    // and then clear it, which works because the save remembers that it took that value itself.
    QTest::newRow("the typed start corrected before the retry") << "10:2"
                                                                << "10:02";
}

// The window's save and retry without a window: a failed save keeps its
// reason and what it took from the entries; the retry takes the entries as
// they stand then and writes each row once.
void TestSaveAnswers::saveKeepsReasonAndRetriesOnce()
{
    QFETCH(QString, firstStart);
    QFETCH(QString, retryStart);
    TempWorkDir dir;
    FakeClock clock(saveTime());
    BreakTimesRecord record;
    setBreakTimes(record, Unknown, DetectedEnd);
    bool fail = true;
    // Counts attempts, successful or not. The total of 2 at the end shows that each call of save()
    // appends once and does not retry by itself.
    int appends = 0;
    const RowAppender append = [&](const QString& path, const QByteArray& bytes, QString* error) {
        ++appends;
        if (fail) {
            *error = QStringLiteral("DATA/Daily_Questionnaire.csv: No space left on device");
            return AppendResult::NotWritten;
        }
        return appendRows(path, bytes, error);
    };
    QuestionnaireSave save(
        catalogue::afterBreak(), record, clock, datafiles::QuestionnaireFile, append);
    QVERIFY(!save.saved());
    QCOMPARE(save.failure(), QString());

    StderrCapture err;
    QVERIFY(!save.save(breakAnswers(firstStart, QString())).saved);
    QVERIFY(!save.saved());
    QCOMPARE(
        save.failure(), QStringLiteral("DATA/Daily_Questionnaire.csv: No space left on device"));
    QVERIFY(!QFile::exists(datafiles::QuestionnaireFile));
    // Nothing reached the disk, yet the typed start is in the record, so it is not lost with the
    // failed save.
    QCOMPARE(record.read(), (BreakTimes{firstStart, DetectedEnd}));

    fail = false;
    QVERIFY(save.save(breakAnswers(retryStart, QString())).saved);
    QVERIFY(save.saved());
    // A success clears the reason of the earlier failure, and failure() reads as it did before the
    // first attempt.
    QCOMPARE(save.failure(), QString());
    QCOMPARE(appends, 2);
    const QByteArray tail
        = "," + retryStart.toUtf8() + "," + DetectedEnd.toUtf8() + ",2024-05-14_10:33:05\"\r\n";
    const QByteArray social = "Social         (Non-work conversation)";
    QCOMPARE(dir.read(datafiles::QuestionnaireFile),
        "\"Break,Q_Recovery,1," + social + tail + "\"Break,Q_Motivation,2," + social + tail
            + "\"Break,Q_Energy,0," + social + tail);
    QCOMPARE(record.read(), BreakTimes::unknown());
    // The one line comes from the failed attempt; the successful retry reports nothing.
    QCOMPARE(err.lines(),
        QStringList{"Questionnaire answers not saved: DATA/Daily_Questionnaire.csv: No space left "
                    "on device"});
}

// Runs without a GUI application, so no display is needed. The class is declared in a .cpp file,
// so its generated moc code has to be included below it.
QTEST_GUILESS_MAIN(TestSaveAnswers)
#include "tst_saveanswers.moc"
