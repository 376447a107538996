#include "monitor/breakcheck.h"

#include "base/clock.h"
#include "base/prompt.h"
#include "base/uithread.h"
#include "monitor/classifier.h"
#include "monitor/monitoringrecord.h"

#include "breaktimesfixture.h"
#include "fakeclock.h"
#include "futures.h"
#include "scriptedprompt.h"
#include "stdoutcapture.h"

#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

using namespace zelto;

Q_DECLARE_METATYPE(zelto::Behaviour)

namespace {

const QString unknown = QStringLiteral("unknown");

const Behaviour allLabels[] = {Behaviour::None, Behaviour::Recording, Behaviour::Sitting,
    Behaviour::Standing, Behaviour::Break};

QDateTime at(int hour, int minute, int second, QDate day = QDate(2024, 3, 5))
{
    return QDateTime(day, QTime(hour, minute, second));
}

// The break start and end, in this order.
QStringList breakTimes(BreakTimesRecord& times)
{
    const BreakTimes t = times.read();
    return QStringList{t.start, t.end};
}

// The break prompt as the program puts it: through the prompter to a box
// that stays open until the test opens the gate, as an unanswered box does.
// It counts the prompts that were put, that are waiting, and that were
// answered, and remembers the break times each Yes found (what the Break
// questionnaire that a Yes opens would show). Make it on the UI thread.
class GatedPrompt {
public:
    explicit GatedPrompt(BreakTimesRecord& times)
        : m_times(times)
        , m_prompter(m_ui, m_box, m_window)
    {
        m_box.setBlocking(true);
    }

    std::function<void()> function()
    {
        return [this] {
            ++m_put;
            m_prompter.put(
                QStringLiteral("a break?"), true, [this] { m_seen << breakTimes(m_times); });
        };
    }

    // Answers every waiting prompt Yes (UI thread).
    void open()
    {
        for (int i = 0; i < m_box.waiting(); ++i)
            m_box.script({true});
        m_box.setBlocking(false);
    }

    int putCount() const { return m_put; }
    int waiting() const { return m_box.waiting(); }
    int answered() const { return static_cast<int>(m_seen.size()); }
    QList<QStringList> seen() const { return m_seen; }

private:
    BreakTimesRecord& m_times;
    UiThread m_ui;
    ScriptedPrompt m_box;
    FakeStayOnTop m_window;
    Prompter m_prompter;
    std::atomic<int> m_put{0};
    QList<QStringList> m_seen; // UI thread only
};

// The classifier and the break check wired as the recording thread wires
// them: every window end hands its previous and new label to onWindowEnd.
class Windows {
public:
    Windows(MonitoringRecord& record, BreakCheck& check)
        : m_record(record)
        , m_check(check)
    {
    }

    // One window of 88 equal readings; returns the label it ended with.
    Behaviour feed(double reading)
    {
        std::optional<WindowEnd> end;
        for (int i = 0; i < WindowReadings; ++i) {
            if (auto e
                = m_record.with([&](MonitoringState& s) { return classifyReading(s, reading); }))
                end = e;
        }
        if (!end)
            qFatal("88 readings closed no window");
        m_check.onWindowEnd(end->previousLabel, end->label);
        return end->label;
    }

private:
    MonitoringRecord& m_record;
    BreakCheck& m_check;
};

using LabelPair = std::pair<Behaviour, Behaviour>;

// Window ends on a thread of their own, as the recording thread runs them,
// so a window end that waited for the participant shows as that thread not
// finishing rather than as a hung test.
std::future<void> windowEnds(BreakCheck& check, std::vector<LabelPair> pairs)
{
    return std::async(std::launch::async, [&check, pairs] {
        for (const LabelPair& pair : pairs)
            check.onWindowEnd(pair.first, pair.second);
    });
}

constexpr double sittingReading = 300000;
constexpr double standingReading = 800000;

} // namespace

class TestBreakCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void labelPairs_data();
    void labelPairs();
    void timeStampForm_data();
    void timeStampForm();
    void standThenSitting_data();
    void standThenSitting();
    void breakStartWhilePromptIsOpenOverwritesStart();
    void unansweredPromptsHoldUpNoLaterWindowEnd_data();
    void unansweredPromptsHoldUpNoLaterWindowEnd();
};

void TestBreakCheck::labelPairs_data()
{
    QTest::addColumn<Behaviour>("previous");
    QTest::addColumn<Behaviour>("next");
    QTest::addColumn<bool>("setsStart");
    QTest::addColumn<bool>("setsEnd");

    // Every pair of labels the classifier can hand over; only two of them do anything.
    for (const Behaviour previous : allLabels) {
        for (const Behaviour next : allLabels) {
            if (next == Behaviour::None)
                continue; // the new label is never the empty one
            const bool start = previous == Behaviour::Sitting && next == Behaviour::Standing;
            const bool end = previous == Behaviour::Break && next == Behaviour::Sitting;
            const QString name = QStringLiteral("\"%1\" then \"%2\"%3")
                                     .arg(QLatin1String(behaviourText(previous)),
                                         QLatin1String(behaviourText(next)),
                                         start     ? QStringLiteral(": break start")
                                             : end ? QStringLiteral(": break end and prompt")
                                                   : QStringLiteral(": nothing"));
            QTest::newRow(qPrintable(name)) << previous << next << start << end;
        }
    }
}

void TestBreakCheck::labelPairs()
{
    QFETCH(Behaviour, previous);
    QFETCH(Behaviour, next);
    QFETCH(bool, setsStart);
    QFETCH(bool, setsEnd);

    // Times from an earlier break, so a change of either one shows.
    const QString earlierStart = QStringLiteral("2024-03-05_08:00:00");
    const QString earlierEnd = QStringLiteral("2024-03-05_08:30:00");
    const QString now = QStringLiteral("2024-03-05_17:04:09");

    BreakTimesRecord times;
    setBreakTimes(times, earlierStart, earlierEnd);
    FakeClock clock(at(17, 4, 9));
    std::atomic<int> prompts{0};
    QStringList lines;
    {
        StdoutCapture output;
        BreakCheck check(times, clock, [&] { ++prompts; });
        check.onWindowEnd(previous, next);
        lines = output.lines();
    }

    QCOMPARE(breakTimes(times),
        (QStringList{setsStart ? now : earlierStart, setsEnd ? now : earlierEnd}));
    QCOMPARE(lines, (setsStart || setsEnd) ? QStringList{now} : QStringList{});
    QCOMPARE(prompts.load(), setsEnd ? 1 : 0);
}

void TestBreakCheck::timeStampForm_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("stamp");

    QTest::newRow("one-digit fields get a leading zero")
        << at(7, 8, 9, QDate(2024, 1, 2)) << QStringLiteral("2024-01-02_07:08:09");
    QTest::newRow("midnight is hour 00")
        << at(0, 0, 0, QDate(2024, 12, 31)) << QStringLiteral("2024-12-31_00:00:00");
    QTest::newRow("hours run to 23, not 11")
        << at(23, 59, 59, QDate(2024, 2, 29)) << QStringLiteral("2024-02-29_23:59:59");
}

// The same form for the break start and the break end, in the break times and on
// standard output.
void TestBreakCheck::timeStampForm()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, stamp);

    BreakTimesRecord times;
    FakeClock clock(time);
    QStringList lines;
    {
        StdoutCapture output;
        BreakCheck check(times, clock, [] {});
        check.onWindowEnd(Behaviour::Sitting, Behaviour::Standing);
        check.onWindowEnd(Behaviour::Break, Behaviour::Sitting);
        lines = output.lines();
    }
    QCOMPARE(breakTimes(times), (QStringList{stamp, stamp}));
    QCOMPARE(lines, (QStringList{stamp, stamp}));
}

void TestBreakCheck::standThenSitting_data()
{
    QTest::addColumn<bool>("sitFirst");
    QTest::addColumn<int>("standing");       // windows of the stand
    QTest::addColumn<QDateTime>("standsAt"); // its first window
    QTest::addColumn<QDateTime>("sitsAt");   // the sitting window after it
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("laterStart"); // of a stand ten minutes after the sitting

    QTest::newRow("a break after a sitting window: its start recorded, asked about at the "
                  "next sitting")
        << true << StandingWindowsForBreak + 2 << at(9, 0, 0) << at(9, 45, 7)
        << "2024-03-05_09:00:00"
        << "2024-03-05_09:45:07"
        << "2024-03-05_09:55:07";
    QTest::newRow("a break from \"Recording...\": its start unknown, asked about at the next "
                  "sitting")
        << false << StandingWindowsForBreak + 2 << at(9, 0, 0) << at(9, 45, 7) << unknown
        << "2024-03-05_09:45:07"
        << "2024-03-05_09:55:07";
    QTest::newRow("a stand of 120 windows is no break: its start kept until a later stand, "
                  "nothing asked")
        << true << StandingWindowsForBreak << at(11, 5, 0) << at(11, 40, 0) << "2024-03-05_11:05:00"
        << unknown << "2024-03-05_11:50:00";
}

// Windows through the classifier, with their labels handed to the break
// check: a stand, the sitting window after it, and a later stand.
void TestBreakCheck::standThenSitting()
{
    QFETCH(bool, sitFirst);
    QFETCH(int, standing);
    QFETCH(QDateTime, standsAt);
    QFETCH(QDateTime, sitsAt);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, laterStart);
    const bool isBreak = standing > StandingWindowsForBreak;

    MonitoringRecord record;
    BreakTimesRecord times;
    FakeClock clock(standsAt.addSecs(-5 * 60));
    std::atomic<int> prompts{0};
    StdoutCapture output;
    BreakCheck check(times, clock, [&] { ++prompts; });
    Windows windows(record, check);

    // The first window only sets the extremes; the next passes the spread
    // test as a standing window.
    QCOMPARE(windows.feed(sittingReading), Behaviour::Recording);
    if (sitFirst) {
        QCOMPARE(windows.feed(standingReading), Behaviour::Standing);
        QCOMPARE(windows.feed(sittingReading), Behaviour::Sitting);
    }
    clock.set(standsAt);
    QCOMPARE(windows.feed(standingReading), Behaviour::Standing);
    const QStringList startLines = sitFirst ? QStringList{start} : QStringList{};

    clock.set(standsAt.addSecs(20 * 60));
    for (int i = 1; i < std::min(standing, StandingWindowsForBreak); ++i)
        QCOMPARE(windows.feed(standingReading), Behaviour::Standing);
    QCOMPARE(
        record.with([](MonitoringState& s) { return s.standingWindows; }), StandingWindowsForBreak);

    // The 121st standing window is the break: nothing written, nothing asked.
    clock.set(standsAt.addSecs(30 * 60));
    for (int i = StandingWindowsForBreak; i < standing; ++i)
        QCOMPARE(windows.feed(standingReading), Behaviour::Break);
    QCOMPARE(breakTimes(times), (QStringList{start, unknown}));
    QCOMPARE(output.lines(), startLines);
    QCOMPARE(prompts.load(), 0);

    // The next sitting window ends a break and asks; after a shorter stand it
    // does neither.
    clock.set(sitsAt);
    QCOMPARE(windows.feed(sittingReading), Behaviour::Sitting);
    const QStringList endLines = isBreak ? QStringList{end} : QStringList{};
    QCOMPARE(breakTimes(times), (QStringList{start, end}));
    QCOMPARE(output.lines(), startLines + endLines);
    QCOMPARE(prompts.load(), isBreak ? 1 : 0);

    // Sitting on asks nothing more.
    QCOMPARE(windows.feed(sittingReading), Behaviour::Sitting);
    QCOMPARE(prompts.load(), isBreak ? 1 : 0);

    // A later stand's start takes the place of the start.
    clock.set(sitsAt.addSecs(10 * 60));
    QCOMPARE(windows.feed(standingReading), Behaviour::Standing);
    QCOMPARE(breakTimes(times), (QStringList{laterStart, end}));
    QCOMPARE(output.lines(), startLines + endLines + QStringList{laterStart});
}

void TestBreakCheck::breakStartWhilePromptIsOpenOverwritesStart()
{
    BreakTimesRecord times;
    setBreakTimes(times, QStringLiteral("2024-03-05_10:00:00"), unknown);
    FakeClock clock(at(10, 30, 0));
    GatedPrompt prompt(times);
    StdoutCapture output;
    BreakCheck check(times, clock, prompt.function());
    std::future<void> breakEnd;
    std::future<void> breakStart;
    // Before anything waits for the window ends or the prompts, also on failure.
    const auto answerAll = qScopeGuard([&] { prompt.open(); });

    breakEnd = windowEnds(check, {{Behaviour::Break, Behaviour::Sitting}});
    QTRY_VERIFY(isReady(breakEnd));
    QTRY_COMPARE(prompt.waiting(), 1);

    clock.set(at(10, 40, 0));
    breakStart = windowEnds(check, {{Behaviour::Sitting, Behaviour::Standing}});
    QTRY_VERIFY(isReady(breakStart));
    QCOMPARE(prompt.waiting(), 1);
    QCOMPARE(breakTimes(times),
        (QStringList{
            QStringLiteral("2024-03-05_10:40:00"), QStringLiteral("2024-03-05_10:30:00")}));

    // Answered now, the prompt finds the times as they stand now.
    prompt.open();
    QCOMPARE(prompt.seen(),
        (QList<QStringList>{
            {QStringLiteral("2024-03-05_10:40:00"), QStringLiteral("2024-03-05_10:30:00")}}));
    QCOMPARE(output.lines(),
        (QStringList{
            QStringLiteral("2024-03-05_10:30:00"), QStringLiteral("2024-03-05_10:40:00")}));
}

void TestBreakCheck::unansweredPromptsHoldUpNoLaterWindowEnd_data()
{
    QTest::addColumn<int>("breakEnds");

    QTest::newRow("two break ends") << 2;
    // Prompts must not wait for a free thread of a pool sized by the cores.
    QTest::newRow("more break ends than cores") << QThread::idealThreadCount() + 2;
}

void TestBreakCheck::unansweredPromptsHoldUpNoLaterWindowEnd()
{
    QFETCH(int, breakEnds);

    BreakTimesRecord times;
    FakeClock clock(at(14, 0, 0));
    GatedPrompt prompt(times);
    StdoutCapture output;
    BreakCheck check(times, clock, prompt.function());

    std::vector<LabelPair> pairs;
    for (int i = 0; i < breakEnds; ++i) {
        pairs.emplace_back(Behaviour::Break, Behaviour::Sitting);
        pairs.emplace_back(Behaviour::Sitting, Behaviour::Standing);
    }
    std::future<void> classifier;
    // Before anything waits for the window ends or the prompts, also on failure.
    const auto answerAll = qScopeGuard([&] { prompt.open(); });
    classifier = windowEnds(check, pairs);
    QTRY_VERIFY(isReady(classifier));
    QTRY_COMPARE(prompt.waiting(), breakEnds);
    QCOMPARE(prompt.answered(), 0);
    QCOMPARE(output.lines().size(), 2 * breakEnds);

    prompt.open();
    QCOMPARE(prompt.putCount(), breakEnds);
    QCOMPARE(prompt.answered(), breakEnds);
}

QTEST_GUILESS_MAIN(TestBreakCheck)
#include "tst_breakcheck.moc"
