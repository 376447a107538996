/*
 * Plays days of polling, sleep, clock changes and daylight saving against the scheduler without
 * real time passing, because the scheduler reads its time from a clock the tests set by hand. The
 * tests of runs register jobs that count or record their calls, move the clock, call runDue and
 * compare the totals so far. The clock has to stand at the registration moment before registerJob
 * is called, since that moment decides whether today's run is still to come. The tests of refusals
 * look at what registerJob returns and at jobCount. Tables of rows feed the tests that have a
 * partner function ending in _data.
 */
#include "reminders/dailyscheduler.h"

#include "base/timeofday.h"

#include "fakeclock.h"
#include "outputcapture.h"

#include <QTest>
#include <QTimeZone>

#include <stdexcept>

using zelto::DailyScheduler;

namespace {

// A poll at a moment, and how many runs the job should have had after it.
using Poll = std::pair<QDateTime, int>;
using Polls = QList<Poll>;

// A moment `day` days after 2024-03-05 (a Tuesday), local time.
QDateTime at(int day, const char* hhmmss)
{
    // Each field needs two digits. Text in another form gives an invalid QTime, which QDateTime
    // turns into midnight when the date is valid, so a mistyped row would poll at 00:00:00 instead
    // of failing here. A negative day counts back: -1 is 2024-03-04.
    return QDateTime(QDate(2024, 3, 5).addDays(day),
        QTime::fromString(QLatin1String(hhmmss), QStringLiteral("HH:mm:ss")));
}

} // namespace

// Qt Test calls the private slots by name: a slot ending in _data fills the table first, then its
// partner runs once for each row. Scheduler, clock and counters are locals of the test functions,
// so no row inherits state from the one before.
class TestDailyScheduler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsAtItsTimeOfDay_data();
    void runsAtItsTimeOfDay();
    void onceADayWhilePolledEverySecond();
    void waitingJobDelaysTheNext_data();
    void waitingJobDelaysTheNext();
    void dueJobsRunInRegistrationOrder();
    void throwingJobDoesNotStopTheOthers();
    void daylightSavingRunsAtMostOnce_data();
    void daylightSavingRunsAtMostOnce();
    void timeOfDayForm_data();
    void timeOfDayForm();
    void emptyJobRefused();
    void lateUntilItsLatestTime_data();
    void lateUntilItsLatestTime();
    void latestTimeRefused_data();
    void latestTimeRefused();
};

// The number in each poll is the total since registration, not the runs of that poll, so a
// repeated number means that nothing ran. The rows use the registration without a latest time,
// where a missed run may come late until the day ends.
void TestDailyScheduler::runsAtItsTimeOfDay_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("registeredAt");
    QTest::addColumn<Polls>("polls");

    QTest::newRow("not before its time, then at it")
        << "10:03:50" << at(0, "09:00:00")
        << Polls{{at(0, "09:00:00"), 0}, {at(0, "10:03:49"), 0}, {at(0, "10:03:50"), 1}};
    QTest::newRow("ran today, due again tomorrow at its time")
        << "10:03:50" << at(0, "09:00:00")
        << Polls{{at(0, "10:03:50"), 1}, {at(0, "23:59:59"), 1}, {at(1, "00:00:00"), 1},
               {at(1, "10:03:49"), 1}, {at(1, "10:03:50"), 2}};
    // Compare the row that sleeps from 10:00:00 to 12:00:00: both poll at 12:00:00, but only the
    // job registered before 10:03:50 runs then. A time already gone at registration counts as done
    // for that day.
    QTest::newRow("registered after its time waits for the next day")
        << "10:03:50" << at(0, "12:00:00")
        << Polls{{at(0, "12:00:00"), 0}, {at(0, "23:59:59"), 0}, {at(1, "10:03:49"), 0},
               {at(1, "10:03:50"), 1}};
    QTest::newRow("registered one second after its time waits for the next day")
        << "10:03:50" << at(0, "10:03:51") << Polls{{at(0, "10:03:51"), 0}, {at(1, "10:03:50"), 1}};
    // The boundary is inclusive: a time equal to the registration moment has not gone yet, while
    // one second later, in the row above, it has.
    QTest::newRow("registered at its very second runs at the first poll")
        << "10:03:50" << at(0, "10:03:50") << Polls{{at(0, "10:03:50"), 1}, {at(0, "10:03:51"), 1}};
    QTest::newRow("asleep over its time runs once late the same day")
        << "10:03:50" << at(0, "10:00:00")
        << Polls{{at(0, "10:00:00"), 0}, {at(0, "12:00:00"), 1}, {at(0, "12:00:01"), 1},
               {at(0, "18:00:00"), 1}};
    QTest::newRow("asleep over midnight before its time waits for it")
        << "10:03:50" << at(0, "10:00:00")
        << Polls{{at(0, "10:00:00"), 0}, {at(1, "09:00:00"), 0}, {at(1, "10:03:50"), 1}};
    // Missed days are not made up for. Days 0, 1 and 2 pass without a run, and the poll on day 3
    // gives one run, not four.
    QTest::newRow("asleep for days runs once for the day it wakes on")
        << "10:03:50" << at(0, "10:00:00")
        << Polls{{at(0, "10:00:00"), 0}, {at(3, "12:00:00"), 1}, {at(3, "12:00:01"), 1}};
    // A late run never crosses midnight. This job has a single second in which it can run on a
    // day; the polls step from 23:59:58 to 00:00:01, so day 0 is lost and day 1 starts with its
    // time still ahead.
    QTest::newRow("missed by a gap over midnight waits for its next day")
        << "23:59:59" << at(0, "12:00:00")
        << Polls{{at(0, "23:59:58"), 0}, {at(1, "00:00:01"), 0}, {at(1, "23:59:59"), 1}};
    QTest::newRow("clock set back after a run does not repeat it")
        << "10:03:50" << at(0, "09:00:00")
        << Polls{{at(0, "10:03:50"), 1}, {at(0, "09:00:00"), 1}, {at(0, "10:03:50"), 1},
               {at(0, "11:00:00"), 1}, {at(1, "10:03:50"), 2}};
    // Testing only whether the last run was on another day would fail here: after the run on day 1
    // the clock shows day 0, past 10:03:50, and the total must stay 1. Days before the last run
    // count as done too.
    QTest::newRow("clock set back a day after a run does not repeat it")
        << "10:03:50" << at(1, "09:00:00")
        << Polls{{at(1, "10:03:50"), 1}, {at(0, "11:00:00"), 1}, {at(2, "10:03:50"), 2}};
    // Registering before the time marks no day as done, so day -1 at 11:00:00 gives a late run,
    // and day 0 is a later day with its own run, making 2.
    QTest::newRow("clock set back before it ever ran still runs it")
        << "10:03:50" << at(0, "09:00:00")
        << Polls{{at(0, "09:30:00"), 0}, {at(-1, "11:00:00"), 1}, {at(0, "10:03:50"), 2}};
    QTest::newRow("midnight job runs at midnight")
        << "00:00:00" << at(0, "12:00:00")
        << Polls{{at(0, "23:59:59"), 0}, {at(1, "00:00:00"), 1}, {at(1, "23:59:59"), 1}};
}

void TestDailyScheduler::runsAtItsTimeOfDay()
{
    // QFETCH looks columns up by name and type while the test runs, so a change here has to be
    // made in the addColumn calls as well.
    QFETCH(QString, time);
    QFETCH(QDateTime, registeredAt);
    QFETCH(Polls, polls);

    FakeClock clock(registeredAt);
    DailyScheduler scheduler(clock);
    int runs = 0;
    QVERIFY(scheduler.registerJob(time, [&] { ++runs; }));

    for (const Poll& poll : polls) {
        clock.set(poll.first);
        scheduler.runDue();
        // The message names the poll that went wrong, which the row name alone would not tell. A
        // failure leaves the function, so later polls of that row are not tried.
        QVERIFY2(runs == poll.second,
            qPrintable(QStringLiteral("after the poll at %1: %2 runs, expected %3")
                           .arg(poll.first.toString(Qt::ISODate))
                           .arg(runs)
                           .arg(poll.second)));
    }
}

void TestDailyScheduler::onceADayWhilePolledEverySecond()
{
    FakeClock clock(at(0, "08:00:00"));
    DailyScheduler scheduler(clock);
    QList<QDateTime> sod;
    QList<QDateTime> eow;
    QVERIFY(scheduler.registerJob(QStringLiteral("10:03:50"), [&] { sod << clock.now(); }));
    QVERIFY(scheduler.registerJob(QStringLiteral("16:30:00"), [&] { eow << clock.now(); }));

    // The polls cover 259200 seconds, from 08:00:00 on day 0 to 07:59:59 on day 3. Both times fall
    // inside that span exactly three times.
    for (int second = 0; second < 3 * 24 * 3600; ++second) {
        // Polling comes before advancing, so the first poll is at the starting moment and a job
        // sees the second in which it was found due.
        scheduler.runDue();
        clock.advance(1);
    }

    QCOMPARE(sod, (QList<QDateTime>{at(0, "10:03:50"), at(1, "10:03:50"), at(2, "10:03:50")}));
    QCOMPARE(eow, (QList<QDateTime>{at(0, "16:30:00"), at(1, "16:30:00"), at(2, "16:30:00")}));
}

// Shows that the time is read again after a job returns. The poll begins at 10:03:50, the first
// job moves the clock to 17:00:00 as a box left open would, and the 16:30:00 job must run within
// that same runDue call.
void TestDailyScheduler::waitingJobDelaysTheNext_data()
{
    QTest::addColumn<QDateTime>("answeredAt");
    QTest::addColumn<Polls>("laterPolls");

    // The first job's answer comes at `answeredAt`; the count is the second
    // job's runs after the poll that ran the first job, then after each later poll.
    QTest::newRow("answered after the next job's time, same day: it runs once, late")
        << at(0, "17:00:00")
        << Polls{{at(0, "17:00:00"), 1}, {at(0, "17:00:01"), 1}, {at(1, "16:30:00"), 2}};
    QTest::newRow("answered before the next job's time: it runs at its time")
        << at(0, "11:00:00")
        << Polls{{at(0, "11:00:00"), 0}, {at(0, "16:29:59"), 0}, {at(0, "16:30:00"), 1}};
    // The second job's time on day 0 passed during the wait, but once the first job returns it is
    // 09:00:00 on day 1. The old day is dropped and 16:30:00 is still ahead, so the total stays 0.
    QTest::newRow("answered the next morning: it waits for that day's time")
        << at(1, "09:00:00")
        << Polls{{at(1, "09:00:00"), 0}, {at(1, "16:29:59"), 0}, {at(1, "16:30:00"), 1}};
}

void TestDailyScheduler::waitingJobDelaysTheNext()
{
    QFETCH(QDateTime, answeredAt);
    QFETCH(Polls, laterPolls);

    FakeClock clock(at(0, "09:00:00"));
    DailyScheduler scheduler(clock);
    int firstRuns = 0;
    int secondRuns = 0;
    QVERIFY(scheduler.registerJob(QStringLiteral("10:03:50"), [&] {
        // Only the first run moves the clock. The first job is due again in the poll on day 1 at
        // 16:30:00, and without this condition it would throw the clock back to the answer of day
        // 0 before the second job is looked at.
        if (++firstRuns == 1)
            clock.set(answeredAt);
    }));
    QVERIFY(scheduler.registerJob(QStringLiteral("16:30:00"), [&] { ++secondRuns; }));

    clock.set(at(0, "10:03:50"));
    scheduler.runDue();
    QCOMPARE(firstRuns, 1);
    // Only the count of the first entry is used; its moment needs no setting, as the job has
    // already moved the clock there.
    QCOMPARE(secondRuns, laterPolls.first().second);

    for (const Poll& poll : laterPolls.mid(1)) {
        clock.set(poll.first);
        scheduler.runDue();
        QCOMPARE(secondRuns, poll.second);
    }
}

// The times are registered out of order on purpose, so sorting by time of day would give a
// different list.
void TestDailyScheduler::dueJobsRunInRegistrationOrder()
{
    FakeClock clock(at(0, "09:00:00"));
    DailyScheduler scheduler(clock);
    QStringList order;
    QVERIFY(scheduler.registerJob(QStringLiteral("16:30:00"), [&] { order << "16:30:00"; }));
    QVERIFY(scheduler.registerJob(QStringLiteral("10:03:50"), [&] { order << "10:03:50"; }));
    QVERIFY(scheduler.registerJob(QStringLiteral("12:00:00"), [&] { order << "12:00:00"; }));

    // One poll after all three times, as after a sleep.
    clock.set(at(0, "17:00:00"));
    scheduler.runDue();
    QCOMPARE(order, (QStringList{"16:30:00", "10:03:50", "12:00:00"}));
}

// Covers both kinds of throw: a std::exception, whose text goes into the error line, and another
// type, which has no text and leaves only the time. The third job shows that the loop goes on
// after each.
void TestDailyScheduler::throwingJobDoesNotStopTheOthers()
{
    FakeClock clock(at(0, "09:00:00"));
    DailyScheduler scheduler(clock);
    int thrown = 0;
    int ran = 0;
    QVERIFY(scheduler.registerJob(QStringLiteral("10:00:00"), [&] {
        ++thrown;
        throw std::runtime_error("box could not be shown");
    }));
    QVERIFY(scheduler.registerJob(QStringLiteral("10:00:00"), [&] {
        ++thrown;
        throw 42;
    }));
    QVERIFY(scheduler.registerJob(QStringLiteral("10:00:00"), [&] { ++ran; }));

    // The capture has to exist before runDue, as the error lines are written during that call.
    StderrCapture errors;
    clock.set(at(0, "10:00:00"));
    scheduler.runDue();
    QCOMPARE(thrown, 2);
    QCOMPARE(ran, 1);
    QCOMPARE(errors.lines(),
        (QStringList{"daily job at 10:00:00 failed: box could not be shown",
            "daily job at 10:00:00 failed"}));

    // Not retried every poll; due again on the next day.
    clock.set(at(0, "10:00:01"));
    scheduler.runDue();
    QCOMPARE(thrown, 2);
    clock.set(at(1, "10:00:00"));
    scheduler.runDue();
    // A failed run uses up its day like a good one: two throwing jobs on two days make 4.
    QCOMPARE(thrown, 4);
    QCOMPARE(ran, 2);
}

// The time of day alone cannot tell the two autumn 02:30s apart, so the elapsed seconds are given
// too: 9000 for the first, 12600 for the second.
void TestDailyScheduler::daylightSavingRunsAtMostOnce_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QTime>("expectedRun");
    QTest::addColumn<int>("secondsAfterMidnight");

    // Europe/Amsterdam: 02:00 became 03:00 on 2024-03-31; 03:00 went back to
    // 02:00 on 2024-10-27.
    QTest::newRow("time in the spring gap runs at the first poll after it")
        << QDate(2024, 3, 31) << "02:30:00" << QTime(3, 0) << 2 * 3600;
    // The skipped hour makes elapsed time one hour shorter than the clock reading: 9:03:50 after
    // midnight it is 10:03:50.
    QTest::newRow("time after the spring gap runs at its time")
        << QDate(2024, 3, 31) << "10:03:50" << QTime(10, 3, 50) << 9 * 3600 + 3 * 60 + 50;
    // The second 02:30 comes an hour after the first.
    QTest::newRow("time in the autumn overlap runs only the first time")
        << QDate(2024, 10, 27) << "02:30:00" << QTime(2, 30) << 2 * 3600 + 1800;
    // The repeated hour works the other way: 16:30:00 comes 17.5 hours, or 63000 seconds, after
    // midnight.
    QTest::newRow("time after the autumn overlap runs at its time")
        << QDate(2024, 10, 27) << "16:30:00" << QTime(16, 30) << 17 * 3600 + 1800;
}

void TestDailyScheduler::daylightSavingRunsAtMostOnce()
{
    QFETCH(QDate, day);
    QFETCH(QString, time);
    QFETCH(QTime, expectedRun);
    QFETCH(int, secondsAfterMidnight);

    const QTimeZone zone("Europe/Amsterdam");
    QVERIFY(zone.isValid());
    // The clock gives Amsterdam's time of day, the way the local clock would there.
    const QDateTime midnight(day, QTime(0, 0), zone);
    FakeClock clock(midnight);
    DailyScheduler scheduler(clock);
    QList<QDateTime> runs;
    QVERIFY(scheduler.registerJob(time, [&] { runs << clock.now(); }));

    // The end is the next local midnight, not midnight plus 86400 seconds, so the loop covers the
    // 23 hours of the spring day and the 25 hours of the autumn day in full.
    const QDateTime end(day.addDays(1), QTime(0, 0), zone);
    while (clock.now() < end) {
        scheduler.runDue();
        clock.advance(1);
    }
    // The count comes first because a failed comparison returns, which keeps first() from being
    // called on an empty list.
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().time(), expectedRun);
    QCOMPARE(runs.first(), midnight.addSecs(secondsAfterMidnight));
}

// An invalid QTime as the expected value means that the text is refused.
void TestDailyScheduler::timeOfDayForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");

    QTest::newRow("start of work reminder") << "10:03:50" << QTime(10, 3, 50);
    QTest::newRow("end of work reminder") << "16:30:00" << QTime(16, 30, 0);
    QTest::newRow("midnight") << "00:00:00" << QTime(0, 0, 0);
    QTest::newRow("last second of the day") << "23:59:59" << QTime(23, 59, 59);
    QTest::newRow("empty refused") << "" << QTime();
    QTest::newRow("without seconds refused") << "10:03" << QTime();
    QTest::newRow("fourth field refused") << "10:03:50:00" << QTime();
    QTest::newRow("one-digit hour refused") << "1:03:50" << QTime();
    QTest::newRow("hour 24 refused") << "24:00:00" << QTime();
    QTest::newRow("minute 60 refused") << "10:60:00" << QTime();
    QTest::newRow("second 60 refused") << "10:03:60" << QTime();
    QTest::newRow("letters refused") << "ab:cd:ef" << QTime();
    QTest::newRow("leading space refused") << " 10:03:50" << QTime();
    QTest::newRow("trailing space refused") << "10:03:50 " << QTime();
    // A regular expression ending in $ would let this one through, since $ also matches before a
    // final line break.
    QTest::newRow("final line break refused") << "10:03:50\n" << QTime();
    QTest::newRow("other separators refused") << "10-03-50" << QTime();
    // Eight characters with the colons in place, so checking length and separators is not enough;
    // a number parser may accept the sign.
    QTest::newRow("sign refused") << "+1:03:50" << QTime();
    // These characters spell 10:03:50 and count as digits in Unicode, so a test such as
    // QChar::isDigit would accept them.
    QTest::newRow("arabic-indic digits refused")
        << QString::fromUtf8("\u0661\u0660:\u0660\u0663:\u0665\u0660") << QTime();
}

// The parser and registerJob must agree on each text, and a refused one must leave no job behind.
void TestDailyScheduler::timeOfDayForm()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);

    FakeClock clock(at(0, "00:00:00"));
    DailyScheduler scheduler(clock);
    QCOMPARE(zelto::parseTimeOfDay(text), expected);
    QCOMPARE(scheduler.registerJob(text, [] {}), expected.isValid());
    QCOMPARE(scheduler.jobCount(), expected.isValid() ? 1 : 0);
}

// Calling an empty std::function throws, so it is turned away at registration. The time is valid,
// which leaves the job as the only ground for refusal.
void TestDailyScheduler::emptyJobRefused()
{
    FakeClock clock;
    DailyScheduler scheduler(clock);
    QVERIFY(!scheduler.registerJob(QStringLiteral("10:03:50"), std::function<void()>()));
    QCOMPARE(scheduler.jobCount(), 0);
}

// A latest time changes the rule in both directions. A job registered after its time may still run
// that day, which it otherwise would not, but a wake-up at 13:00:00 no longer gives a late run.
void TestDailyScheduler::lateUntilItsLatestTime_data()
{
    QTest::addColumn<QDateTime>("registeredAt");
    QTest::addColumn<Polls>("polls");

    // The job at 10:03:50, late until 12:00:00.
    QTest::newRow("registered after its time runs at the first poll")
        << at(0, "10:30:00")
        << Polls{{at(0, "10:30:00"), 1}, {at(0, "11:59:59"), 1}, {at(1, "10:03:49"), 1},
               {at(1, "10:03:50"), 2}};
    // The limit is inclusive: 12:00:00 still runs, and 12:00:01 in the row polled too late does
    // not.
    QTest::newRow("registered at its latest time runs at the first poll")
        << at(0, "12:00:00") << Polls{{at(0, "12:00:00"), 1}, {at(0, "12:00:01"), 1}};
    QTest::newRow("registered after its latest time waits for the next day")
        << at(0, "12:30:00")
        << Polls{{at(0, "12:30:00"), 0}, {at(0, "23:59:59"), 0}, {at(1, "10:03:50"), 1}};
    // The limit is held against the moment of the poll. Registration at 10:30:00 was within it,
    // but that does not reserve a run.
    QTest::newRow("first poll only after its latest time: passed over")
        << at(0, "10:30:00") << Polls{{at(0, "12:00:01"), 0}, {at(1, "10:03:50"), 1}};
    QTest::newRow("asleep over its time, awake before its latest: runs late")
        << at(0, "09:00:00")
        << Polls{{at(0, "09:00:00"), 0}, {at(0, "11:00:00"), 1}, {at(0, "11:30:00"), 1}};
    QTest::newRow("asleep over its latest time: passed over until the next day")
        << at(0, "09:00:00")
        << Polls{{at(0, "09:00:00"), 0}, {at(0, "13:00:00"), 0}, {at(1, "10:03:50"), 1}};
    QTest::newRow("registered before its time: at its time as always")
        << at(0, "09:00:00") << Polls{{at(0, "10:03:49"), 0}, {at(0, "10:03:50"), 1}};
}

void TestDailyScheduler::lateUntilItsLatestTime()
{
    QFETCH(QDateTime, registeredAt);
    QFETCH(Polls, polls);

    FakeClock clock(registeredAt);
    DailyScheduler scheduler(clock);
    int runs = 0;
    QVERIFY(scheduler.registerJob(
        QStringLiteral("10:03:50"), QStringLiteral("12:00:00"), [&] { ++runs; }));

    for (const Poll& poll : polls) {
        clock.set(poll.first);
        scheduler.runDue();
        QVERIFY2(runs == poll.second,
            qPrintable(QStringLiteral("after the poll at %1: %2 runs, expected %3")
                           .arg(poll.first.toString(Qt::ISODate))
                           .arg(runs)
                           .arg(poll.second)));
    }
}

// The latest time needs the same strict form as the time and may not lie before it. With 24:00:00
// refused as well, the late span stays within one day.
void TestDailyScheduler::latestTimeRefused_data()
{
    QTest::addColumn<QString>("lateUntil");
    QTest::addColumn<bool>("taken");
    QTest::newRow("empty: no late run") << "" << true;
    QTest::newRow("the time itself") << "10:03:50" << true;
    QTest::newRow("a second before the time") << "10:03:49" << false;
    QTest::newRow("without seconds") << "12:00" << false;
    QTest::newRow("past midnight") << "24:00:00" << false;
}

void TestDailyScheduler::latestTimeRefused()
{
    QFETCH(QString, lateUntil);
    QFETCH(bool, taken);
    FakeClock clock;
    DailyScheduler scheduler(clock);
    QCOMPARE(scheduler.registerJob(QStringLiteral("10:03:50"), lateUntil, [] {}), taken);
    QCOMPARE(scheduler.jobCount(), taken ? 1 : 0);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestDailyScheduler)
#include "tst_dailyscheduler.moc"
