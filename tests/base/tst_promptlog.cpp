// The prompt log: its header and rows as bytes in DATA/Prompts.csv, a row
// that cannot be written kept for the next write or for standard error, the
// questions of the prompt flow logged when answered or, still open, at the
// end, and the log read back for a question shown today.
#include "base/datafiles.h"
#include "base/promptlog.h"

#include "base/prompt.h"
#include "base/uithread.h"

#include "fakeclock.h"
#include "outputcapture.h"
#include "scriptedprompt.h"
#include "systemfaults.h"
#include "workdir.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zelto;

namespace {

// Days are counted from 2 January 2027, so at(0, 10, 30, 0) is 2027-01-02 10:30:00 and at(1, 0, 0,
// 1) is one second past midnight on 3 January.
QDateTime at(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2027, 1, 2).addDays(day), QTime(hour, minute, second));
}

// Spelled out here rather than taken from the log's code, so a changed column or line end there
// fails the comparisons below.
const QByteArray Header = "shown,prompt,answer,answered\r\n";

// Replaces what the file held and makes no folder, so DATA must exist before a log is planted in
// it. Opened without text mode, so the \r\n of the rows reaches the disk unchanged on every
// system. The same helper makes the regular file named DATA that blocks the folder.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestPromptLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void headerOnlyInANewFile_data();
    void headerOnlyInANewFile();
    void failedRowIsKeptForTheNext();
    void rowsStillKeptAtTheEndGoToStandardError();
    void questionsLoggedWhenAnsweredOrOpenAtTheEnd();
    void answerWhileQuittingLeavesTheQuestionOpen();
    void shownSince_data();
    void shownSince();
};

// The shown time is the same for every row, 10:30:00 on day 0, and is set in rows(). The answer
// travels as an int and is cast back there.
void TestPromptLog::rows_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QDateTime>("answered");
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("break answered No")
        << "break" << int(PromptAnswer::No) << at(0, 10, 31, 5)
        << QByteArray("2027-01-02_10:30:00,break,No,2027-01-02_10:31:05\r\n");
    // Both stamps carry their full date, so an answer after midnight still reads as later than the
    // question.
    QTest::newRow("reminder answered Yes the next day")
        << "SOD" << int(PromptAnswer::Yes) << at(1, 0, 0, 1)
        << QByteArray("2027-01-02_10:30:00,SOD,Yes,2027-01-03_00:00:01\r\n");
    QTest::newRow("skipped: answered when shown")
        << "EOD" << int(PromptAnswer::Skipped) << at(0, 10, 30, 0)
        << QByteArray("2027-01-02_10:30:00,EOD,Skipped,2027-01-02_10:30:00\r\n");
    // A null QDateTime leaves the last column empty, but its comma stays: the row still has four
    // columns.
    QTest::newRow("open: answered empty") << "MORNING" << int(PromptAnswer::Open) << QDateTime()
                                          << QByteArray("2027-01-02_10:30:00,MORNING,Open,\r\n");
}

// Checks the same bytes twice: from promptLogRow() alone, then as add() leaves them in a new file,
// where the header comes first.
void TestPromptLog::rows()
{
    QFETCH(QString, prompt);
    QFETCH(int, answer);
    QFETCH(QDateTime, answered);
    QFETCH(QByteArray, row);

    QCOMPARE(promptLogRow(at(0, 10, 30, 0), prompt, PromptAnswer(answer), answered), row);
    TempWorkDir dir;
    FakeClock clock;
    PromptLog log(clock);
    QVERIFY(log.add(at(0, 10, 30, 0), prompt, PromptAnswer(answer), answered));
    QCOMPARE(dir.read(datafiles::PromptLogFile), Header + row);
}

// The marker "-" is needed because an empty array already stands for a file of zero bytes, and
// both cases must end with one header.
void TestPromptLog::headerOnlyInANewFile_data()
{
    QTest::addColumn<QByteArray>("before"); // "-": no file
    QTest::addColumn<QByteArray>("after");

    const QByteArray row = "2027-01-02_10:30:00,break,No,2027-01-02_10:30:09\r\n";
    QTest::newRow("no file") << QByteArray("-") << Header + row;
    QTest::newRow("an empty file") << QByteArray() << Header + row;
    QTest::newRow("a file with rows: appended") << Header + row << Header + row + row;
    // The cut row is closed with \r\n and otherwise left as it was. Without that line end the new
    // row would run on from "SOD,Ye" and both would be unreadable.
    QTest::newRow("a last row cut short is ended first")
        << Header + "2027-01-02_09:00:00,SOD,Ye" << Header + "2027-01-02_09:00:00,SOD,Ye\r\n" + row;
}

void TestPromptLog::headerOnlyInANewFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    TempWorkDir dir;
    // The folder is made only when a file is planted. In the "no file" case DATA is missing as
    // well, so add() has to create the folder and the file.
    if (before != "-") {
        QVERIFY(QDir().mkpath(QStringLiteral("DATA")));
        QVERIFY(writeFile(datafiles::PromptLogFile, before));
    }
    FakeClock clock;
    PromptLog log(clock);
    QVERIFY(log.add(at(0, 10, 30, 0), BreakPromptCode, PromptAnswer::No, at(0, 10, 30, 9)));
    QCOMPARE(dir.read(datafiles::PromptLogFile), after);
}

// One failure and one recovery. The first add() returns false, holds its row and reports a reason;
// the second writes the held row and its own. The trouble callback is therefore called twice: once
// with the reason, once with an empty string.
void TestPromptLog::failedRowIsKeptForTheNext()
{
    TempWorkDir dir;
    FakeClock clock;
    PromptLog log(clock);
    QStringList told;
    log.setTrouble([&told](const QString& reason) { told << reason; });
    // A regular file where the folder belongs.
    QVERIFY(writeFile(QStringLiteral("DATA"), "in the way"));
    OutputCapture errors(OutputCapture::Stream::Stderr);

    QVERIFY(!log.add(at(0, 10, 0, 0), BreakPromptCode, PromptAnswer::No, at(0, 10, 0, 4)));
    QCOMPARE(log.heldRows(), 1);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.at(0).contains(systemfaults::fileInTheWayOfAFolder()), qPrintable(told.at(0)));
    QVERIFY2(errors.bytes().contains("Prompt log not written: "), errors.bytes().constData());
    // The file in the way keeps its bytes: the log neither replaces it nor writes into it.
    QCOMPARE(dir.read(QStringLiteral("DATA")), QByteArray("in the way"));

    // Nothing asks the log to try again after this; the next add() alone brings the held row out.
    QVERIFY(QFile::remove(QStringLiteral("DATA")));
    QVERIFY(log.add(at(0, 10, 5, 0), QStringLiteral("SOD"), PromptAnswer::Yes, at(0, 10, 5, 2)));
    QCOMPARE(log.heldRows(), 0);
    // Cleared once the kept row is in the file, in its place before the new one.
    QCOMPARE(told, (QStringList{told.at(0), QString()}));
    // Held rows go first, so the file keeps the order of the add() calls: 10:00:00 before
    // 10:05:00.
    QCOMPARE(dir.read(datafiles::PromptLogFile),
        Header
            + "2027-01-02_10:00:00,break,No,2027-01-02_10:00:04\r\n"
              "2027-01-02_10:05:00,SOD,Yes,2027-01-02_10:05:02\r\n");
}

// With DATA blocked to the end, finish() is the last chance for the held rows: it prints a reason
// line and then the rows, oldest first, and holds none afterwards.
void TestPromptLog::rowsStillKeptAtTheEndGoToStandardError()
{
    TempWorkDir dir;
    FakeClock clock;
    PromptLog log(clock);
    QVERIFY(writeFile(QStringLiteral("DATA"), "in the way"));
    OutputCapture errors(OutputCapture::Stream::Stderr);
    QVERIFY(!log.add(at(0, 10, 0, 0), BreakPromptCode, PromptAnswer::No, at(0, 10, 0, 4)));
    // Without the last argument the answered column is empty, which gives the line ending in
    // "Open," looked up below.
    QVERIFY(!log.add(at(0, 10, 3, 50), QStringLiteral("SOD"), PromptAnswer::Open));
    log.finish();
    QCOMPARE(log.heldRows(), 0);
    const QStringList lines = errors.lines();
    // The failed add() calls may have printed lines of their own, so the last row is found first
    // and the two lines before it are read backwards from there. A missing row gives -1, which the
    // check for at least 2 also catches before at() is used.
    const qsizetype end = lines.indexOf(QStringLiteral("2027-01-02_10:03:50,SOD,Open,"));
    QVERIFY2(end >= 2, errors.bytes().constData());
    QCOMPARE(lines.at(end - 1), QStringLiteral("2027-01-02_10:00:00,break,No,2027-01-02_10:00:04"));
    QVERIFY2(lines.at(end - 2).startsWith(QStringLiteral("Prompt log not written at the end: ")),
        qPrintable(lines.at(end - 2)));
}

// Four questions are put and one is skipped, each at its own clock time, so every row can be told
// by its shown column. Two are answered; of the two left open, only the one with a name may appear
// in the log.
void TestPromptLog::questionsLoggedWhenAnsweredOrOpenAtTheEnd()
{
    TempWorkDir dir;
    FakeClock clock(at(0, 9, 0, 0));
    UiThread ui;
    ScriptedPrompt prompt;
    prompt.setBlocking(true);
    prompt.script({false, true});
    FakeStayOnTop window;
    PromptLog log(clock);
    // Declared last and so destroyed first, while the log it points to and the other objects it
    // was given still exist.
    Prompter prompter(ui, prompt, window);
    prompter.setLog(&log);

    prompter.put(
        QStringLiteral("A break?"), true, [] {}, BreakPromptCode);
    // The clock moves only once the box is waiting, so the shown time of the break question stays
    // 09:00:00. The waits below do the same for the later questions.
    QTRY_COMPARE(prompt.waiting(), 1);
    clock.set(at(0, 10, 3, 50));
    prompter.put(
        QStringLiteral("Morning?"), false, [] {}, QStringLiteral("SOD"));
    QTRY_COMPARE(prompt.waiting(), 2);
    // Not logged: put without a name.
    prompter.put(QStringLiteral("Unnamed?"), true, [] {});
    QTRY_COMPARE(prompt.waiting(), 3);
    clock.set(at(0, 11, 0, 0));
    prompter.put(
        QStringLiteral("Evening?"), true, [] {}, QStringLiteral("EOD"));
    QTRY_COMPARE(prompt.waiting(), 4);
    clock.set(at(0, 11, 0, 7));
    // No box opens for a skipped prompt: its row is written at once, with 11:00:07 as both shown
    // and answered time.
    prompter.skipped(QStringLiteral("EOR"));

    clock.set(at(0, 11, 30, 0));
    prompt.release(2); // the break No, the morning Yes
    // Rows stand in the order they were logged, not the order shown: EOR, skipped at 11:00:07,
    // comes before the break question shown at 09:00:00 but answered at 11:30:00.
    QCOMPARE(dir.read(datafiles::PromptLogFile),
        Header
            + "2027-01-02_11:00:07,EOR,Skipped,2027-01-02_11:00:07\r\n"
              "2027-01-02_09:00:00,break,No,2027-01-02_11:30:00\r\n"
              "2027-01-02_10:03:50,SOD,Yes,2027-01-02_11:30:00\r\n");

    // The evening question is still waiting here, so it gets a row with its shown time and no
    // answered time. The unnamed one is open too and leaves no row.
    ui.shutdown();
    prompter.logOpenQuestions();
    QCOMPARE(dir.read(datafiles::PromptLogFile),
        Header
            + "2027-01-02_11:00:07,EOR,Skipped,2027-01-02_11:00:07\r\n"
              "2027-01-02_09:00:00,break,No,2027-01-02_11:30:00\r\n"
              "2027-01-02_10:03:50,SOD,Yes,2027-01-02_11:30:00\r\n"
              "2027-01-02_11:00:00,EOD,Open,\r\n");
    // Once logged, not again.
    prompter.logOpenQuestions();
    // "Open" occurs in no other row and not in the header, so a count of 1 means the second call
    // added nothing.
    QCOMPARE(dir.read(datafiles::PromptLogFile).count("Open"), 1);
    prompt.setBlocking(false);
}

// A box that goes with the program reports a No, which is no answer.
void TestPromptLog::answerWhileQuittingLeavesTheQuestionOpen()
{
    TempWorkDir dir;
    FakeClock clock(at(0, 16, 30, 0));
    UiThread ui;
    ScriptedPrompt prompt;
    prompt.setBlocking(true);
    FakeStayOnTop window;
    PromptLog log(clock);
    Prompter prompter(ui, prompt, window);
    prompter.setLog(&log);
    prompter.put(
        QStringLiteral("Evening?"), true, [] {}, QStringLiteral("EOD"));
    QTRY_COMPARE(prompt.waiting(), 1);

    // The order matters: shutdown comes first, so the answer released next arrives while the
    // program is already ending.
    ui.shutdown();
    prompt.release();
    // The late No has left no row, not even a file with a header. The question still counts as
    // open, and the next call logs it with its shown time, 16:30:00.
    QVERIFY(!QFileInfo::exists(datafiles::PromptLogFile));
    prompter.logOpenQuestions();
    QCOMPARE(dir.read(datafiles::PromptLogFile), Header + "2027-01-02_16:30:00,EOD,Open,\r\n");
}

// Every row is asked the same thing: was SOD shown at or after 10:03:50 on day 0? Only the shown
// column and the prompt decide; No, Open and Skipped all count as shown.
void TestPromptLog::shownSince_data()
{
    QTest::addColumn<QByteArray>("file"); // "-": no file
    QTest::addColumn<bool>("heldRow");    // the row below kept, not written
    QTest::addColumn<bool>("shown");      // SOD at or after 10:03:50 on 2027-01-02

    const QByteArray other = "2027-01-02_10:30:00,EOD,Yes,2027-01-02_10:30:05\r\n";
    QTest::newRow("no file") << QByteArray("-") << false << false;
    QTest::newRow("shown at its time, answered")
        << Header + other + "2027-01-02_10:03:50,SOD,No,2027-01-02_10:04:00\r\n"
        << false << true;
    QTest::newRow("shown late, still open at the end")
        << Header + "2027-01-02_10:30:00,SOD,Open,\r\n"
        << false << true;
    QTest::newRow("skipped") << Header + "2027-01-02_11:00:00,SOD,Skipped,2027-01-02_11:00:00\r\n"
                             << false << true;
    // One second before the limit is already too early, while 10:03:50 itself, in the row above,
    // counts.
    QTest::newRow("shown before its time: another reminder's")
        << Header + "2027-01-02_10:03:49,SOD,Yes,2027-01-02_10:30:00\r\n"
        << false << false;
    // The date counts as well as the time: 23:00:00 is later in the day than 10:03:50 but belongs
    // to the day before.
    QTest::newRow("shown yesterday after its time")
        << Header + "2027-01-01_23:00:00,SOD,Yes,2027-01-02_10:30:00\r\n"
        << false << false;
    QTest::newRow("another prompt only") << Header + other << false << false;
    // The first line has only two columns and the second is wrapped in quotes. Both name SOD after
    // the limit, yet neither may count.
    QTest::newRow("a row not the log's own is passed over")
        << Header + "2027-01-02_10:30:00,SOD\r\n\"2027-01-02_10:30:00,SOD,Yes,\"\r\n"
        << false << false;
    QTest::newRow("held, not yet written") << QByteArray("-") << true << true;
}

void TestPromptLog::shownSince()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, heldRow);
    QFETCH(bool, shown);

    TempWorkDir dir;
    FakeClock clock;
    PromptLog log(clock);
    if (file != "-") {
        QVERIFY(QDir().mkpath(QStringLiteral("DATA")));
        QVERIFY(writeFile(datafiles::PromptLogFile, file));
    }
    // Works only together with "-": a planted log would have made DATA a folder, and the blocking
    // file could not be written. The answer must then come from the held row, as there is no log
    // file to read.
    if (heldRow) {
        QVERIFY(writeFile(QStringLiteral("DATA"), "in the way"));
        QVERIFY(
            !log.add(at(0, 10, 30, 0), QStringLiteral("SOD"), PromptAnswer::No, at(0, 10, 31, 0)));
    }
    QCOMPARE(log.shownSince(QStringLiteral("SOD"), at(0, 10, 3, 50)), shown);
    // Every row is from day 0 or earlier, so asking from the next midnight must give false in each
    // case.
    QVERIFY(!log.shownSince(QStringLiteral("SOD"), at(1, 0, 0, 0)));
}

// No widgets are used, so a core application is enough; its event loop serves the waits of
// QTRY_COMPARE.
QTEST_GUILESS_MAIN(TestPromptLog)
#include "tst_promptlog.moc"
