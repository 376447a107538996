#include "reminders/reminders.h"

#include "base/prompt.h"
#include "base/uithread.h"
#include "reminders/dailyscheduler.h"

#include "fakeclock.h"
#include "futures.h"
#include "scriptedprompt.h"

#include <QTest>
#include <QThread>

#include <chrono>
#include <future>

using namespace zelto;

namespace {

const QString startOfWork = QStringLiteral(
    "Goodmorning! Have you already completed today's 'Start of Work' questionnaire?");
const QString endOfWork = QStringLiteral("Hi! Is your workday almost over and would  \n"
                                         " you like to fill in the 'End of Work' questionnaire?");

// Whether `count` questions were asked and every one has its answer.
bool answeredAll(const ScriptedPrompt& prompt, int count)
{
    return prompt.asked().size() == count && prompt.waiting() == 0;
}

} // namespace

class TestReminders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reminderBranches_data();
    void reminderBranches();
    void endOfWorkMessageLines();
    void registeredAtTheirTimesInOrder();
    void emptyOpeningOperationRefused();
};

void TestReminders::reminderBranches_data()
{
    QTest::addColumn<bool>("endOfWorkReminder");
    QTest::addColumn<bool>("answer");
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
    EventLog log;
    ScriptedPrompt prompt(&log);
    prompt.script({answer});
    FakeStayOnTop window(&log);
    Prompter prompter(ui, prompt, window);

    QThread* openedOn = nullptr;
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
        if (endOfWorkReminder)
            remindEndOfWork(prompter, openEow);
        else
            remindStartOfWork(prompter, openSod);
    });
    QTRY_VERIFY(isReady(reminder));

    // The opening, if any, runs as the answer comes.
    QTRY_VERIFY(answeredAll(prompt, 1));
    QCOMPARE(log.entries(), expected);
    QCOMPARE(window.isOn(), !expected.contains("stay-on-top off"));
    if (openedOn)
        QCOMPARE(openedOn, QThread::currentThread());
}

void TestReminders::endOfWorkMessageLines()
{
    UiThread ui;
    ScriptedPrompt prompt;
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    std::future<void> reminder
        = std::async(std::launch::async, [&] { remindEndOfWork(prompter, [] {}); });
    QTRY_VERIFY(isReady(reminder));
    QTRY_VERIFY(answeredAll(prompt, 1));

    QCOMPARE(prompt.asked().size(), 1);
    const QStringList lines = prompt.asked().first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].endsWith("would  ") && !lines[0].endsWith("   "), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(" you") && !lines[1].startsWith("  "), qPrintable(lines[1]));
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
    QVERIFY(registerReminders(
        scheduler, prompter, [&] { ++sodOpened; }, [&] { ++eowOpened; }));
    QCOMPARE(scheduler.jobCount(), 2);

    // Polled from a background thread, as the scheduler task does; every
    // question is answered No.
    auto pollAt = [&](const QTime& time, int askedSoFar) {
        clock.set(QDateTime(QDate(2024, 3, 5), time));
        std::future<void> poll = std::async(std::launch::async, [&] { scheduler.runDue(); });
        QTRY_VERIFY(isReady(poll));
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
    QCOMPARE(eowOpened, 0);

    // After a sleep past both times, one poll asks both, in registration order.
    prompt.script({true, true});
    clock.set(QDateTime(QDate(2024, 3, 6), QTime(17, 0)));
    std::future<void> poll = std::async(std::launch::async, [&] { scheduler.runDue(); });
    QTRY_VERIFY(isReady(poll));
    QTRY_VERIFY(answeredAll(prompt, 4));
    QCOMPARE(prompt.asked(), (QStringList{startOfWork, endOfWork, startOfWork, endOfWork}));
    QCOMPARE(sodOpened, 1);
    QCOMPARE(eowOpened, 1);
}

void TestReminders::emptyOpeningOperationRefused()
{
    FakeClock clock;
    DailyScheduler scheduler(clock);
    UiThread ui;
    ScriptedPrompt prompt;
    FakeStayOnTop window;
    Prompter prompter(ui, prompt, window);
    QVERIFY(!registerReminders(scheduler, prompter, {}, [] {}));
    QVERIFY(!registerReminders(scheduler, prompter, [] {}, {}));
    QCOMPARE(scheduler.jobCount(), 0);
}

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
