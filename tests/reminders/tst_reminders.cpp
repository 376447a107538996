/*
 * Runs reminders from registration to the opened questionnaire, using a real Prompter,
 * DailyScheduler and UiThread between a fake clock, a scripted prompt and a fake stay-on-top
 * window. Some tests call remind() directly; the others register a Reminder, set the clock and
 * call runDue() by hand, since moving the clock runs nothing by itself. The test thread acts as
 * the UI thread, so a question and its opening can proceed while a QTRY macro processes events
 * there. For that reason the tests first wait for answeredAll() and then compare the questions,
 * the openings, the window's state or the log file.
 */
#include "reminders/reminders.h"

#include "base/datafiles.h"
#include "base/prompt.h"
#include "base/promptlog.h"
#include "base/uithread.h"
#include "reminders/dailyscheduler.h"

#include "fakeclock.h"
#include "futures.h"
#include "scriptedprompt.h"
#include "workdir.h"

#include <QTest>
#include <QThread>

#include <chrono>
#include <future>

using namespace zelto;

namespace {

const QString startOfWork = QStringLiteral(
    "Goodmorning! Have you already completed today's 'Start of Work' questionnaire?");
// The two spaces before the line break and the one after it belong to the question; the tests
// compare the text exactly.
const QString endOfWork = QStringLiteral("Hi! Is your workday almost over and would  \n"
                                         " you like to fill in the 'End of Work' questionnaire?");

// The two workday reminders as the built-in study has them.
Reminder makeStartOfWork(std::function<void()> open)
{
    // The third value is the answer that opens the questionnaire. It is false here, so No opens it
    // and Yes leaves it closed.
    return Reminder{QStringLiteral("10:03:50"), startOfWork, false, std::move(open), {}};
}

Reminder makeEndOfWork(std::function<void()> open)
{
    // Here the opening answer is true, so Yes opens the questionnaire and No leaves it closed.
    return Reminder{QStringLiteral("16:30:00"), endOfWork, true, std::move(open), {}};
}

// Whether `count` questions were asked and every one has its answer.
bool answeredAll(const ScriptedPrompt& prompt, int count)
{
    // Both halves are needed: the count alone would hold while a box is still open, and waiting()
    // alone would hold before anything was asked. With a count of 0 it is true at once if nothing
    // has been asked.
    return prompt.asked().size() == count && prompt.waiting() == 0;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot named before that suffix.
class TestReminders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reminderBranches_data();
    void reminderBranches();
    void questionPutAsGiven();
    void skipAskedAtTheReminderTime_data();
    void skipAskedAtTheReminderTime();
    void registeredAtTheirTimesInOrder();
    void loggedWhenSkippedNotWhenPutToday_data();
    void loggedWhenSkippedNotWhenPutToday();
    void refused_data();
    void refused();
};

void TestReminders::reminderBranches_data()
{
    QTest::addColumn<bool>("endOfWorkReminder");
    QTest::addColumn<bool>("answer");
    // The whole event log in order, so an extra, absent or swapped event fails the row.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("start of work, Yes: stays on top, nothing opens")
        << false << true << QStringList{"stay-on-top on", "ask: " + startOfWork};
    QTest::newRow("start of work, No: stay-on-top off, then it opens")
        << false << false
        << QStringList{
               "stay-on-top on", "ask: " + startOfWork, "stay-on-top off", "open Start of Work"};
    QTest::newRow("end of work, Yes: stay-on-top off, then it opens")
        << true << true
        << QStringList{
               "stay-on-top on", "ask: " + endOfWork, "stay-on-top off", "open End of Work"};
    QTest::newRow("end of work, No: stays on top, nothing opens")
        << true << false << QStringList{"stay-on-top on", "ask: " + endOfWork};
}

void TestReminders::reminderBranches()
{
    QFETCH(bool, endOfWorkReminder);
    QFETCH(bool, answer);
    QFETCH(QStringList, expected);

    UiThread ui;
    // The prompt, the window and the opening operation all write to this one log, which is what
    // makes their relative order testable.
    EventLog log;
    ScriptedPrompt prompt(&log);
    prompt.script({answer});
    FakeStayOnTop window(&log);
    Prompter prompter(ui, prompt, window);

    QThread* openedOn = nullptr;
    // Builds an opening operation that records its thread and its name. The name is captured by
    // value because the outer lambda's parameter is gone by the time the operation runs.
    auto open = [&](const char* name) {
        return [&log, &openedOn, name] {
            openedOn = QThread::currentThread();
            log.add(QStringLiteral("open ") + QLatin1String(name));
        };
    };
    const std::function<void()> openSod = open("Start of Work");
    const std::function<void()> openEow = open("End of Work");

    // Reminders run on the scheduler task, never on the UI thread, and
    // return without waiting for the answer.
    std::future<void> reminder = std::async(std::launch::async, [&] {
        remind(prompter, endOfWorkReminder ? makeEndOfWork(openEow) : makeStartOfWork(openSod));
    });
    // Waiting this way keeps this thread's events going, which a blocking get() on the future
    // would not do.
    QTRY_VERIFY(isReady(reminder));

    // The opening, if any, runs as the answer comes.
    QTRY_VERIFY(answeredAll(prompt, 1));
    QCOMPARE(log.entries(), expected);
    // The window starts the question on top and leaves that state only where the row expects
    // "stay-on-top off", so the two answers that open nothing must leave it on.
    QCOMPARE(window.isOn(), !expected.contains("stay-on-top off"));
    // The pointer stays null in the rows where nothing opens, so the thread is compared only after
    // an opening.
    if (openedOn)
        QCOMPARE(openedOn, QThread::currentThread());
}

// A question with line breaks and spaces at their ends reaches the box as given.
void TestReminders::questionPutAsGiven()
{
    UiThread ui;
    ScriptedPrompt prompt;
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    // Spaces stand at the start, on both sides of the line break and at the end, so trimming or
    // joining the lines would change the text and fail the comparison.
    const QString question = QStringLiteral(" Two lines,  \n  both with spaces ");
    std::future<void> reminder = std::async(std::launch::async, [&] {
        remind(prompter, Reminder{QStringLiteral("08:00:00"), question, true, [] {}, {}});
    });
    QTRY_VERIFY(isReady(reminder));
    QTRY_VERIFY(answeredAll(prompt, 1));
    QCOMPARE(prompt.asked(), QStringList{question});
}

void TestReminders::skipAskedAtTheReminderTime_data()
{
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("not skipped: asked") << false << QStringList{startOfWork};
    QTest::newRow("skipped: no box, nothing opens") << true << QStringList();
}

void TestReminders::skipAskedAtTheReminderTime()
{
    QFETCH(bool, skip);
    QFETCH(QStringList, asked);
    // 09:00 lies before the reminder's 10:03:50, so registration comes first and the reminder
    // falls due later the same day.
    FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    DailyScheduler scheduler(clock);
    UiThread ui;
    ScriptedPrompt prompt; // every question answered No, which opens Start of Work
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    int opened = 0;
    int skipAsked = 0;
    Reminder reminder = makeStartOfWork([&] { ++opened; });
    // Counting the calls shows when the decision is taken: not at registration nor at 10:03:49,
    // but in the poll at 10:03:50.
    reminder.skip = [&] {
        ++skipAsked;
        return skip;
    };
    QVERIFY(registerReminder(scheduler, prompter, std::move(reminder)));

    auto pollAt = [&](const QTime& time) {
        // The clock must be set before the task starts, since runDue() judges what is due by the
        // time it finds there.
        clock.set(QDateTime(QDate(2024, 3, 5), time));
        std::future<void> poll = std::async(std::launch::async, [&] { scheduler.runDue(); });
        QTRY_VERIFY(isReady(poll));
    };
    pollAt(QTime(10, 3, 49));
    QCOMPARE(skipAsked, 0);
    pollAt(QTime(10, 3, 50));
    QCOMPARE(skipAsked, 1);
    // In the skipped row the expected count is 0, so this holds at once and the comparisons below
    // check that nothing was put.
    QTRY_VERIFY(answeredAll(prompt, static_cast<int>(asked.size())));
    QCOMPARE(prompt.asked(), asked);
    QCOMPARE(opened, skip ? 0 : 1);
    // A skipped reminder must not touch the window either: the list of calls is empty exactly when
    // skip is true.
    QCOMPARE(window.calls().empty(), skip);
    // Once a day, skipped or not.
    pollAt(QTime(12, 0));
    QCOMPARE(skipAsked, 1);
    QCOMPARE(prompt.asked(), asked);
}

void TestReminders::registeredAtTheirTimesInOrder()
{
    FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    DailyScheduler scheduler(clock);
    UiThread ui;
    ScriptedPrompt prompt;
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    int sodOpened = 0;
    int eowOpened = 0;
    QVERIFY(registerReminder(scheduler, prompter, makeStartOfWork([&] { ++sodOpened; })));
    QVERIFY(registerReminder(scheduler, prompter, makeEndOfWork([&] { ++eowOpened; })));
    QCOMPARE(scheduler.jobCount(), 2);

    // Polled from a background thread, as the scheduler task does; every
    // question is answered No.
    auto pollAt = [&](const QTime& time, int askedSoFar) {
        clock.set(QDateTime(QDate(2024, 3, 5), time));
        std::future<void> poll = std::async(std::launch::async, [&] { scheduler.runDue(); });
        QTRY_VERIFY(isReady(poll));
        // The number is a running total, as asked() keeps earlier questions. At 16:29:59 it is
        // still 1, so the wait ends at once and the next comparison shows that nothing was added.
        QTRY_VERIFY(answeredAll(prompt, askedSoFar));
    };

    pollAt(QTime(10, 3, 49), 0);
    QCOMPARE(prompt.asked(), QStringList());
    pollAt(QTime(10, 3, 50), 1);
    QCOMPARE(prompt.asked(), QStringList{startOfWork});
    QCOMPARE(sodOpened, 1);
    pollAt(QTime(16, 29, 59), 1);
    QCOMPARE(prompt.asked(), QStringList{startOfWork});
    pollAt(QTime(16, 30, 0), 2);
    QCOMPARE(prompt.asked(), (QStringList{startOfWork, endOfWork}));
    // The unscripted answer is No, which opens Start of Work but not End of Work, hence one
    // opening there and none here.
    QCOMPARE(eowOpened, 0);

    // After a sleep past both times, one poll asks both, in registration order.
    prompt.script({true, true});
    // On the next day both reminders are due again, which brings the total from 2 questions to 4.
    clock.set(QDateTime(QDate(2024, 3, 6), QTime(17, 0)));
    std::future<void> poll = std::async(std::launch::async, [&] { scheduler.runDue(); });
    QTRY_VERIFY(isReady(poll));
    QTRY_VERIFY(answeredAll(prompt, 4));
    QCOMPARE(prompt.asked(), (QStringList{startOfWork, endOfWork, startOfWork, endOfWork}));
    // Both answers are now Yes, so Start of Work stays at its one opening while End of Work goes
    // from 0 to 1.
    QCOMPARE(sodOpened, 1);
    QCOMPARE(eowOpened, 1);
}

void TestReminders::refused_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("withOpening");
    // Each row breaks one condition: this one has a valid time but no opening, the other two have
    // an opening but an unusable time.
    QTest::newRow("no opening operation") << "10:03:50" << false;
    QTest::newRow("a time that is not a time") << "25:00:00" << true;
    QTest::newRow("no time") << "" << true;
}

void TestReminders::refused()
{
    QFETCH(QString, time);
    QFETCH(bool, withOpening);
    FakeClock clock;
    DailyScheduler scheduler(clock);
    UiThread ui;
    ScriptedPrompt prompt;
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    // An empty std::function stands for the absent opening; it is replaced below where the row
    // asks for one.
    Reminder reminder = makeStartOfWork({});
    reminder.time = time;
    if (withOpening)
        reminder.open = [] {};
    QVERIFY(!registerReminder(scheduler, prompter, std::move(reminder)));
    // A refusal must leave no job behind in the scheduler.
    QCOMPARE(scheduler.jobCount(), 0);
}

void TestReminders::loggedWhenSkippedNotWhenPutToday_data()
{
    QTest::addColumn<bool>("putToday");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QByteArray>("log");

    const QByteArray header = "shown,prompt,answer,answered\r\n";
    // Both times in the row are 10:30:00 because the fake clock does not move between the question
    // and its answer.
    QTest::newRow("asked: its row when answered")
        << false << false << QStringList{startOfWork}
        << header + "2024-03-05_10:30:00,SOD,No,2024-03-05_10:30:00\r\n";
    QTest::newRow("saved today: a Skipped row, no box")
        << false << true << QStringList{}
        << header + "2024-03-05_10:30:00,SOD,Skipped,2024-03-05_10:30:00\r\n";
    // skip is true as well, yet no Skipped row is expected: having been put today takes
    // precedence. Not even the header is written.
    QTest::newRow("put today in an earlier run: nothing at all")
        << true << true << QStringList{} << QByteArray();
}

void TestReminders::loggedWhenSkippedNotWhenPutToday()
{
    QFETCH(bool, putToday);
    QFETCH(bool, skip);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, log);

    TempWorkDir dir;
    // Started after its time, before its latest time.
    FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    DailyScheduler scheduler(clock);
    UiThread ui;
    ScriptedPrompt prompt;
    FakeStayOnTop window;
    PromptLog promptLog(clock);
    Prompter prompter(ui, prompt, window);
    prompter.setLog(&promptLog);
    Reminder reminder = makeStartOfWork([] {});
    reminder.logAs = QStringLiteral("SOD");
    // At 10:30 the reminder's own time, 10:03:50, has passed. The later limit of 12:00:00 is what
    // still lets it run today.
    reminder.lateUntil = QStringLiteral("12:00:00");
    reminder.skip = [skip] { return skip; };
    reminder.putToday = [putToday] { return putToday; };
    QVERIFY(registerReminder(scheduler, prompter, std::move(reminder)));

    // Called on the UI thread itself this time, so the call has to return before the answer can be
    // handled by the wait below.
    scheduler.runDue();
    QTRY_VERIFY(answeredAll(prompt, static_cast<int>(asked.size())));
    QCOMPARE(prompt.asked(), asked);
    QCOMPARE(dir.read(datafiles::PromptLogFile), log);
}

// Gives the tests an event loop without a GUI, which the queued work needs.
QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
