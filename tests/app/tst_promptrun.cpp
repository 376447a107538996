// The running program's prompt log, DATA/Prompts.csv: the break question and
// the reminders each get their row when answered, or as still open when the
// program ends; and a reminder with a latest time, asked late at a start
// after its time, once a day across starts.
#include "base/clock.h"
#include "base/datafiles.h"
#include "base/promptlog.h"
#include "gui/mainwindow.h"
#include "monitor/classifierconstants.h"
#include "reminders/dailyscheduler.h"

#include "appfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>
#include <vector>

using namespace zelto;

namespace {

const QString StudiesFolder = QStringLiteral(ZELTO_STUDIES_DIR);
const QString LateStudyFile = StudiesFolder + QStringLiteral("/good/late-reminders.json");
const QString LateQuestion = QStringLiteral("Good morning! Shall we start?");
const QByteArray Header = "shown,prompt,answer,answered\r\n";

constexpr double sittingReading = 300000;
constexpr double standingReading = 800000;
// Thousands of lines through the pseudo-terminal and the classifier.
constexpr int bulkMs = 30000;

QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second));
}

std::vector<double> windows(int count, double reading)
{
    return std::vector<double>(static_cast<std::size_t>(count) * WindowReadings, reading);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sitting label, then a break from `start` that ends at `end`.
void takeBreak(AppFixture& f, const QDateTime& start, const QDateTime& end)
{
    f.connectCushion();
    std::vector<double> readings = windows(1, sittingReading);
    for (const double r : {standingReading, sittingReading}) {
        const std::vector<double> w = windows(1, r);
        readings.insert(readings.end(), w.begin(), w.end());
    }
    QVERIFY(f.send(readings));
    QTRY_COMPARE(f.status(), QStringLiteral("sitting"));
    f.clock().set(start);
    QVERIFY(f.send(windows(StandingWindowsForBreak + 1, standingReading)));
    QTRY_COMPARE_WITH_TIMEOUT(f.status(), QStringLiteral("break"), bulkMs);
    f.clock().set(end);
    QVERIFY(f.send(windows(1, sittingReading)));
}

} // namespace

class TestPromptRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyQuestionGetsItsRow();
    void lateReminderAtStart_data();
    void lateReminderAtStart();
    void lateReminderOnceADayAcrossStarts();
};

void TestPromptRun::everyQuestionGetsItsRow()
{
    AppFixture f;
    f.prompt().setBlocking(true);
    f.prompt().script({false, true});
    takeBreak(f, at(9, 20, 0), at(9, 30, 0));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(f.prompt().waiting(), 1);
    f.clock().set(at(9, 31, 2));
    f.prompt().release(); // No to the break question

    f.clock().set(at(10, 3, 50));
    QTRY_COMPARE(f.prompt().waiting(), 1);
    f.clock().set(at(10, 4, 10));
    f.prompt().release(); // Yes to the morning reminder: nothing opens

    f.clock().set(at(16, 30, 0));
    QTRY_COMPARE(f.prompt().waiting(), 1);
    f.clock().set(at(16, 45, 0));
    const QByteArray answered = f.dir().read(datafiles::PromptLogFile);
    QVERIFY(f.root().warningLine()->isHidden());
    f.quit();

    const QByteArray rows = Header
        + "2024-03-05_09:30:00,break,No,2024-03-05_09:31:02\r\n"
          "2024-03-05_10:03:50,SOD,Yes,2024-03-05_10:04:10\r\n";
    QCOMPARE(answered, rows);
    QCOMPARE(f.dir().read(datafiles::PromptLogFile), rows + "2024-03-05_16:30:00,EOD,Open,\r\n");
    // The other data files as they always were: no questionnaire saved.
    QVERIFY(!QFileInfo::exists(QStringLiteral("DATA/Daily_Questionnaire.csv")));
}

void TestPromptRun::lateReminderAtStart_data()
{
    QTest::addColumn<QDateTime>("startAt");
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<bool>("asked");

    QTest::newRow("started after its time, before its latest: asked")
        << at(10, 30, 0) << QByteArray() << true;
    QTest::newRow("started at its latest time: asked") << at(12, 0, 0) << QByteArray() << true;
    QTest::newRow("started after its latest time: not asked")
        << at(12, 30, 0) << QByteArray() << false;
    QTest::newRow("asked yesterday only: asked")
        << at(10, 30, 0) << Header + "2024-03-04_10:03:50,SOD,No,2024-03-04_10:04:00\r\n"
        << true;
    QTest::newRow("asked today before its time, by an earlier reminder: asked") << at(10, 30,
        0) << Header + "2024-03-05_09:00:00,SOD,Yes,2024-03-05_09:00:10\r\n" << true;
    QTest::newRow("left open today at an earlier run's end: not asked") << at(
        10, 30, 0) << Header + "2024-03-05_10:03:50,SOD,Open,\r\n" << false;
}

void TestPromptRun::lateReminderAtStart()
{
    QFETCH(QDateTime, startAt);
    QFETCH(QByteArray, log);
    QFETCH(bool, asked);

    AppFixture f(
        AppFixture::Prompt::Scripted, fileBytes(LateStudyFile),
        [&] {
            if (log.isEmpty())
                return;
            QVERIFY(QDir().mkpath(QStringLiteral("DATA")));
            QFile file(datafiles::PromptLogFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(log), log.size());
        },
        startAt);
    f.prompt().setBlocking(true);
    if (asked) {
        // The timer's first poll comes as soon as the event loop runs.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompt().asked(), QStringList{LateQuestion}, 5000);
    } else {
        // A poll of its own, and the UI thread turned for what it puts.
        f.app().scheduler().runDue();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(f.prompt().asked(), QStringList{});
    }
}

// The second start of the day finds the first start's row in DATA/.
void TestPromptRun::lateReminderOnceADayAcrossStarts()
{
    QByteArray firstRun;
    {
        AppFixture f(AppFixture::Prompt::Scripted, fileBytes(LateStudyFile), {}, at(10, 30, 0));
        f.prompt().setBlocking(true);
        QTRY_COMPARE_WITH_TIMEOUT(f.prompt().asked(), QStringList{LateQuestion}, 5000);
        f.clock().set(at(10, 30, 4));
        f.prompt().release();
        // No opens nothing here.
        firstRun = f.dir().read(datafiles::PromptLogFile);
        f.quit();
    }
    QCOMPARE(firstRun, Header + "2024-03-05_10:30:00,SOD,No,2024-03-05_10:30:04\r\n");

    AppFixture f(
        AppFixture::Prompt::Scripted, fileBytes(LateStudyFile),
        [&] {
            QVERIFY(QDir().mkpath(QStringLiteral("DATA")));
            QFile file(datafiles::PromptLogFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(firstRun), firstRun.size());
        },
        at(11, 0, 0));
    f.app().scheduler().runDue();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(f.prompt().asked(), QStringList{});
    // The next day it comes at its time again.
    f.clock().set(QDateTime(QDate(2024, 3, 6), QTime(10, 3, 50)));
    QTRY_COMPARE_WITH_TIMEOUT(f.prompt().asked(), QStringList{LateQuestion}, 5000);
    f.quit();
    QCOMPARE(f.dir().read(datafiles::PromptLogFile),
        firstRun + "2024-03-06_10:03:50,SOD,No,2024-03-06_10:03:50\r\n");
}

QTEST_MAIN(TestPromptRun)
#include "tst_promptrun.moc"
