#include "reminders/schedulerthread.h"

#include "base/prompt.h"
#include "base/uithread.h"
#include "reminders/dailyscheduler.h"
#include "reminders/reminders.h"

#include "fakeclock.h"
#include "scriptedprompt.h"

#include <QTest>

#include <future>

using namespace zelto;

namespace {

const QString StartOfWorkQuestion = QStringLiteral(
    "Goodmorning! Have you already completed today's 'Start of Work' questionnaire?");
const QString EndOfWorkQuestion
    = QStringLiteral("Hi! Is your workday almost over and would  \n"
                     " you like to fill in the 'End of Work' questionnaire?");

QDateTime today(const QTime& time)
{
    return QDateTime(QDate(2024, 3, 5), time);
}

bool isReady(const std::future<void>& f)
{
    // A zero wait only asks for the state, so QTRY_VERIFY can call this again and again without
    // blocking.
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// A box that the participant leaves open: the question reaches the UI thread
// and is never answered.
class UnansweredPrompt final : public YesNoPrompt {
public:
    // The callback is dropped uncalled, so the Prompter gets neither a Yes nor a No.
    void ask(const QString&, Answered) override { ++shown; }
    // Atomic, so the count may be read from a thread other than the one that asks.
    std::atomic<int> shown{0};
};

} // namespace

class TestSchedulerThread : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void remindsOnceAfterItsTime();
    void stopWakesTheSleep();
    void unansweredRemindersHoldUpNothing();
};

void TestSchedulerThread::remindsOnceAfterItsTime()
{
    FakeClock clock(today(QTime(10, 3, 45)));
    DailyScheduler scheduler(clock);
    UiThread ui;
    ScriptedPrompt prompt;
    prompt.script({true}); // Yes: the Start of Work questionnaire stays closed
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    int opened = 0;
    // The bool is the answer that opens the questionnaire: with false, the scripted Yes must leave
    // opened at 0.
    QVERIFY(registerReminder(scheduler, prompter,
        {QStringLiteral("10:03:50"), StartOfWorkQuestion, false, [&] { ++opened; }, {}}));
    QVERIFY(registerReminder(scheduler, prompter,
        {QStringLiteral("16:30:00"), EndOfWorkQuestion, true, [&] { ++opened; }, {}}));

    SchedulerThread timer(scheduler);
    timer.start();
    QVERIFY(timer.isRunning());
    QTRY_VERIFY(timer.polls() >= 2);
    QCOMPARE(prompt.asked(), QStringList());

    clock.set(today(QTime(10, 3, 51)));
    QTRY_COMPARE(prompt.asked(), QStringList{StartOfWorkQuestion});

    // Later polls of the same day do not ask again.
    const auto seen = timer.polls();
    // One poll may already be under way when seen is read; waiting for two more guarantees a whole
    // poll after the question.
    QTRY_VERIFY(timer.polls() >= seen + 2);
    QCOMPARE(prompt.asked(), QStringList{StartOfWorkQuestion});
    QCOMPARE(window.calls(), std::vector<bool>{true});
    QCOMPARE(opened, 0);

    timer.stop();
    QVERIFY(!timer.isRunning());
}

void TestSchedulerThread::stopWakesTheSleep()
{
    FakeClock clock;
    DailyScheduler scheduler(clock);
    SchedulerThread timer(scheduler, std::chrono::hours(1));
    timer.start();
    QTRY_VERIFY(timer.polls() >= 1);

    // Asleep for an hour unless stop() wakes it.
    std::future<void> stopped = std::async(std::launch::async, [&] { timer.stop(); });
    // stop() runs on another thread, so this one can put a time limit on it.
    QTRY_VERIFY(isReady(stopped));
    // Being woken by stop() must not lead to one more poll.
    QCOMPARE(timer.polls(), std::uint64_t(1));
}

void TestSchedulerThread::unansweredRemindersHoldUpNothing()
{
    // Both reminders are due at the first poll.
    FakeClock clock(today(QTime(9, 0)));
    DailyScheduler scheduler(clock);
    UiThread ui;
    UnansweredPrompt prompt;
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    int opened = 0;
    QVERIFY(registerReminder(scheduler, prompter,
        {QStringLiteral("10:03:50"), StartOfWorkQuestion, false, [&] { ++opened; }, {}}));
    QVERIFY(registerReminder(scheduler, prompter,
        {QStringLiteral("16:30:00"), EndOfWorkQuestion, true, [&] { ++opened; }, {}}));
    // Moved only after registering, while both times still lay ahead.
    clock.set(today(QTime(17, 0)));

    // Neither question waits for the other, and the polls go on meanwhile.
    SchedulerThread timer(scheduler);
    timer.start();
    QTRY_COMPARE(prompt.shown.load(), 2);
    QTRY_VERIFY(timer.polls() >= 2);

    // The UI side goes first, with both questions still open, and stop() must return all the same.
    ui.shutdown();
    std::future<void> stopped = std::async(std::launch::async, [&] { timer.stop(); });
    QTRY_VERIFY(isReady(stopped));

    // Quitting is no answer: Start of Work does not open.
    QCOMPARE(opened, 0);
    QCOMPARE(prompt.shown.load(), 2);
    QCOMPARE(window.calls(), (std::vector<bool>{true, true}));
}

QTEST_GUILESS_MAIN(TestSchedulerThread)
#include "tst_schedulerthread.moc"
