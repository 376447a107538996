// The reminders' timer on the UI thread, under the fake clock: the daily
// scheduler is polled at the timer's interval, each reminder is put once
// after its time, and nothing waits for an answer.

#include "reminders/schedulertimer.h"

#include "base/prompt.h"
#include "base/uithread.h"
#include "reminders/dailyscheduler.h"
#include "reminders/reminders.h"

#include "fakeclock.h"
#include "scriptedprompt.h"

#include <QTest>
#include <QThread>

using namespace zelto;
using namespace std::chrono_literals;

namespace {

const QString StartOfWorkQuestion = QStringLiteral(
    "Goodmorning! Have you already completed today's 'Start of Work' questionnaire?");
const QString EndOfWorkQuestion
    = QStringLiteral("Hi! Is your workday almost over and would  \n"
                     " you like to fill in the 'End of Work' questionnaire?");

// The two workday reminders as the built-in study has them, each opening
// through `open`.
bool registerWorkdayReminders(
    DailyScheduler& scheduler, Prompter& prompter, const std::function<void()>& open)
{
    return registerReminder(scheduler, prompter,
               {QStringLiteral("10:03:50"), StartOfWorkQuestion, false, open, {}})
        && registerReminder(
            scheduler, prompter, {QStringLiteral("16:30:00"), EndOfWorkQuestion, true, open, {}});
}

QDateTime today(const QTime& time)
{
    return QDateTime(QDate(2024, 3, 5), time);
}

} // namespace

class TestSchedulerTimer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void remindsOnceAfterItsTime();
    void clockSetForwardRunsBothOnceInOrder();
    void pollsOnTheUiThreadUntilStopped();
    void firstPollComesAtOnce();
};

void TestSchedulerTimer::remindsOnceAfterItsTime()
{
    FakeClock clock(today(QTime(10, 3, 45)));
    DailyScheduler scheduler(clock);
    UiThread ui;
    ScriptedPrompt prompt;
    prompt.script({true}); // Yes: the Start of Work questionnaire stays closed
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    int opened = 0;
    QVERIFY(registerWorkdayReminders(scheduler, prompter, [&] { ++opened; }));

    SchedulerTimer timer(scheduler, 10ms);
    timer.start();
    QVERIFY(timer.isRunning());
    QTRY_VERIFY(timer.polls() >= 2);
    QCOMPARE(prompt.asked(), QStringList());

    clock.set(today(QTime(10, 3, 51)));
    QTRY_COMPARE(prompt.asked(), QStringList{StartOfWorkQuestion});

    // Later polls of the same day do not ask again.
    const auto seen = timer.polls();
    QTRY_VERIFY(timer.polls() >= seen + 3);
    QCOMPARE(prompt.asked(), QStringList{StartOfWorkQuestion});
    QCOMPARE(window.calls(), std::vector<bool>{true});
    QCOMPARE(opened, 0);

    timer.stop();
    QVERIFY(!timer.isRunning());
}

void TestSchedulerTimer::clockSetForwardRunsBothOnceInOrder()
{
    // The computer slept through both times: at the first poll after it
    // woke, both reminders are put, neither waiting for the other's answer.
    FakeClock clock(today(QTime(9, 0)));
    DailyScheduler scheduler(clock);
    UiThread ui;
    // Boxes that the participant leaves open: each question reaches the UI
    // thread and is never answered.
    ScriptedPrompt prompt;
    prompt.setBlocking(true);
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    int opened = 0;
    QVERIFY(registerWorkdayReminders(scheduler, prompter, [&] { ++opened; }));
    SchedulerTimer timer(scheduler, 10ms);
    timer.start();
    QTRY_VERIFY(timer.polls() >= 1);

    clock.set(today(QTime(17, 0)));
    QTRY_COMPARE(prompt.asked(), (QStringList{StartOfWorkQuestion, EndOfWorkQuestion}));
    const auto seen = timer.polls();
    QTRY_VERIFY(timer.polls() >= seen + 3);
    QCOMPARE(prompt.asked().size(), 2);
    QCOMPARE(prompt.waiting(), 2);
    QCOMPARE(opened, 0);
    QCOMPARE(window.calls(), (std::vector<bool>{true, true}));
}

void TestSchedulerTimer::pollsOnTheUiThreadUntilStopped()
{
    FakeClock clock(today(QTime(9, 0)));
    DailyScheduler scheduler(clock);
    QList<QThread*> ranOn;
    QVERIFY(scheduler.registerJob(
        QStringLiteral("09:00:30"), [&] { ranOn << QThread::currentThread(); }));
    SchedulerTimer timer(scheduler, 10ms);
    timer.start();
    clock.set(today(QTime(9, 1)));
    QTRY_COMPARE(ranOn.size(), 1);
    QCOMPARE(ranOn.first(), QThread::currentThread());

    timer.stop();
    const auto stoppedAt = timer.polls();
    QTest::qWait(100);
    QCOMPARE(timer.polls(), stoppedAt);
}

void TestSchedulerTimer::firstPollComesAtOnce()
{
    // With an hour's interval, only the first poll can run the passed job.
    FakeClock clock(today(QTime(9, 0)));
    DailyScheduler scheduler(clock);
    int runs = 0;
    QVERIFY(scheduler.registerJob(QStringLiteral("09:00:30"), [&] { ++runs; }));
    clock.set(today(QTime(9, 1)));
    SchedulerTimer timer(scheduler, 1h);
    timer.start();
    timer.start(); // harmless
    QCOMPARE(timer.polls(), std::uint64_t(0));
    QTRY_COMPARE(runs, 1);
    QTest::qWait(50);
    QCOMPARE(timer.polls(), std::uint64_t(1));
}

QTEST_GUILESS_MAIN(TestSchedulerTimer)
#include "tst_schedulertimer.moc"
