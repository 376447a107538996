// The road of the readings behind the sensor link, without a window: the
// classifier step and the recorder on the recording thread, writing into a
// temporary folder, and hooks that note what the window would be told.

#include "base/datafiles.h"
#include "monitor/classifierconstants.h"
#include "monitor/pipeline.h"

#include "monitor/recorder.h"

#include "fakeclock.h"
#include "outputcapture.h"
#include "readingwindow.h"
#include "recordhold.h"
#include "workdir.h"

#include <QTest>
#include <QTimeZone>

#include <mutex>

using namespace zelto;

namespace {

const QString kFile = QStringLiteral("DATA/2024-03-05-0900_recording.csv");
// The fake clock's moment, 2024-03-05 09:00 UTC, as a row's time field.
const QByteArray kTime = "1709629200.0";

// What the hooks were handed, in the order of the calls, from the
// recording thread.
class HookLog {
public:
    MonitorPipeline::Hooks hooks()
    {
        MonitorPipeline::Hooks h;
        h.showLabel = [this](Behaviour label) {
            add(QStringLiteral("window end: ") + QLatin1String(behaviourText(label)));
        };
        h.breakCheck = [this](Behaviour previous, Behaviour next) {
            add(QStringLiteral("break check: '%1' -> '%2'")
                    .arg(QLatin1String(behaviourText(previous)),
                        QLatin1String(behaviourText(next))));
        };
        h.showLineFailure = [this] { add(QStringLiteral("line failed")); };
        return h;
    }

    // The events whose text starts with one of `kinds`.
    QStringList events(const QStringList& kinds) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList found;
        for (const QString& e : m_events) {
            for (const QString& kind : kinds) {
                if (e.startsWith(kind)) {
                    found << e;
                    break;
                }
            }
        }
        return found;
    }

private:
    void add(const QString& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events << event;
    }

    mutable std::mutex m_mutex;
    QStringList m_events;
};

const QStringList kWindowsAndFailures{
    QStringLiteral("window end: "), QStringLiteral("line failed")};

// A pipeline and its recorder as the program builds them, in a temporary
// working folder, with the classifier's diagnostic lines captured, and a
// connection started at 09:00. Members end in reverse order: the recorder
// stops its thread first, while the pipeline it asks for rows is still there.
struct Rig {
    Rig()
    {
        recorder.start();
        pipeline.connectionStarted();
    }
    StdoutCapture output;
    TempWorkDir dir;
    FakeClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 0), QTimeZone::utc())};
    MonitoringRecord record;
    HookLog log;
    MonitorPipeline pipeline{record, clock, [this] { recorder.wake(); }, log.hooks()};
    Recorder recorder{pipeline};

    void hand(const std::vector<double>& values) { pipeline.readings(values); }
};

// 1000.25, 1001.25, ...: distinct readings, all in one band, so every row
// says "Recording...".
std::vector<double> countingReadings(int first, int count)
{
    std::vector<double> values;
    for (int i = first; i < first + count; ++i)
        values.push_back(1000.25 + i);
    return values;
}

QByteArray countingRows(int first, int count)
{
    QByteArray rows;
    for (int i = first; i < first + count; ++i)
        rows += kTime + ',' + QByteArray::number(1000 + i) + ".25,Recording...\r\n";
    return rows;
}

} // namespace

class TestPipeline : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsInOrderByteForByte_data();
    void rowsInOrderByteForByte();
    void manyReadingsTakenAtOnceKeepEveryRow();
    void recordingFileName_data();
    void recordingFileName();
    void rowsGoToTheFileOfTheirConnection();
    void rowTimeIsWhenTheReadingWasHandedIn();
    void lineFailureKeepsItsPlace_data();
    void lineFailureKeepsItsPlace();
    void stopWritesEverythingQueued();
    void readingsPastTheQueueLimitAreDroppedAndCounted();
    void breakCheckGetsTheLabelsOfEveryWindowEnd();
};

void TestPipeline::rowsInOrderByteForByte_data()
{
    QTest::addColumn<QList<int>>("batches"); // sizes, handed in one after the other
    QTest::newRow("one batch") << QList<int>{300};
    QTest::newRow("one reading per batch") << QList<int>(300, 1);
    QTest::newRow("uneven batches across window ends") << QList<int>{1, 86, 2, 87, 124};
}

void TestPipeline::rowsInOrderByteForByte()
{
    QFETCH(QList<int>, batches);
    Rig rig;
    int handed = 0;
    for (const int size : batches) {
        rig.hand(countingReadings(handed, size));
        handed += size;
    }
    QTRY_COMPARE(rig.dir.read(kFile), countingRows(0, handed));
    // One window end per 88 readings, on standard output and at the hooks.
    QTRY_COMPARE(rig.log.events(kWindowsAndFailures).size(), handed / WindowReadings);
    QCOMPARE(rig.output.lines(),
        (QStringList{
            "1043 1000000 -200000 0", "1131 1087.25 1087.25 0", "1219 1087.25 1175.25 0"}));
}

void TestPipeline::manyReadingsTakenAtOnceKeepEveryRow()
{
    // Handed in at once, they are taken in one gathering, whose rows join the
    // backlog piece by piece: none lost, doubled or out of order.
    Rig rig;
    const int count = 3 * int(BuiltRows::PieceRows) + 5;
    rig.hand(countingReadings(0, count));
    QTRY_COMPARE(rig.dir.read(kFile), countingRows(0, count));
    QTRY_COMPARE(rig.log.events(kWindowsAndFailures).size(), count / WindowReadings);
    QCOMPARE(rig.recorder.backlog(), std::size_t(0));
}

void TestPipeline::recordingFileName_data()
{
    QTest::addColumn<QDateTime>("connect");
    QTest::addColumn<QString>("file");
    QTest::newRow("morning, padded")
        << QDateTime(QDate(2024, 3, 5), QTime(9, 5, 59)) << "DATA/2024-03-05-0905_recording.csv";
    QTest::newRow("seconds do not count: same minute, same file")
        << QDateTime(QDate(2024, 3, 5), QTime(9, 5, 0)) << "DATA/2024-03-05-0905_recording.csv";
    QTest::newRow("24-hour clock")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59)) << "DATA/2024-12-31-2359_recording.csv";
}

void TestPipeline::recordingFileName()
{
    QFETCH(QDateTime, connect);
    QFETCH(QString, file);
    QCOMPARE(datafiles::recordingFile(connect), file);

    // A connection started at that moment is recorded there.
    Rig rig;
    rig.clock.set(connect);
    rig.pipeline.connectionStarted();
    QCOMPARE(rig.pipeline.recordingFile(), file);
    rig.hand(countingReadings(0, 1));
    rig.recorder.stop();
    QCOMPARE(rig.dir.read(file).count('\n'), 1);
}

void TestPipeline::rowsGoToTheFileOfTheirConnection()
{
    // Connections at 09:01 and at 09:00 again; the marks travel with the
    // readings, so the rows handed before each mark keep their file.
    const QString second = QStringLiteral("DATA/2024-03-05-0901_recording.csv");
    Rig rig;
    QCOMPARE(rig.pipeline.recordingFile(), kFile);
    {
        RecordHold hold(rig.record);
        rig.hand(countingReadings(0, 10));
        rig.clock.advance(60);
        rig.pipeline.connectionStarted();
        QCOMPARE(rig.pipeline.recordingFile(), second);
        rig.hand(countingReadings(10, 5));
        rig.clock.advance(-60);
        rig.pipeline.connectionStarted();
        rig.hand(countingReadings(15, 3));
    }
    QTRY_COMPARE(rig.dir.read(second), countingRows(10, 5).replace(kTime, "1709629260.0"));
    QTRY_COMPARE(rig.dir.read(kFile), countingRows(0, 10) + countingRows(15, 3));
    QCOMPARE(rig.pipeline.recordingFile(), kFile);
}

void TestPipeline::rowTimeIsWhenTheReadingWasHandedIn()
{
    // The clock moves on right after each hand-in, long before the classifier
    // thread gets to the readings; their rows keep the time they came.
    Rig rig;
    rig.hand(countingReadings(0, 3));
    rig.clock.advance(60);
    rig.hand(countingReadings(3, 2));
    rig.clock.advance(60);
    QByteArray expected = countingRows(0, 3);
    expected += countingRows(3, 2).replace(kTime, "1709629260.0");
    QTRY_COMPARE(rig.dir.read(kFile), expected);
}

void TestPipeline::lineFailureKeepsItsPlace_data()
{
    // What is handed in: a number is a batch of that many readings, "failed"
    // a failed line.
    QTest::addColumn<QStringList>("handed");
    QTest::addColumn<QStringList>("shown");

    const QString window = QStringLiteral("window end: Recording...");
    const QString failed = QStringLiteral("line failed");
    QTest::newRow("between two windows")
        << QStringList{"88", "failed", "88"} << QStringList{window, failed, window};
    QTest::newRow("inside a window")
        << QStringList{"50", "failed", "38"} << QStringList{failed, window};
    QTest::newRow("after a batch that closed a window and began the next")
        << QStringList{"100", "failed", "76"} << QStringList{window, failed, window};
    QTest::newRow("before any reading")
        << QStringList{"failed", "88"} << QStringList{failed, window};
    QTest::newRow("after the last window")
        << QStringList{"88", "failed"} << QStringList{window, failed};
    QTest::newRow("two in a row are both shown") << QStringList{"88", "failed", "failed", "88"}
                                                 << QStringList{window, failed, failed, window};
}

void TestPipeline::lineFailureKeepsItsPlace()
{
    QFETCH(QStringList, handed);
    QFETCH(QStringList, shown);

    Rig rig;
    int readings = 0;
    {
        // Everything is handed in while the classifier is held, so a failure
        // that did not travel with the readings would come out first.
        RecordHold hold(rig.record);
        for (const QString& step : handed) {
            if (step == QLatin1String("failed")) {
                rig.pipeline.lineFailed();
            } else {
                rig.hand(repeatedReading(1000, step.toInt()));
                readings += step.toInt();
            }
        }
    }
    QTRY_COMPARE(rig.log.events(kWindowsAndFailures).size(), shown.size());
    QCOMPARE(rig.log.events(kWindowsAndFailures), shown);
    // A failed line is no row and no reading of the window.
    QTRY_COMPARE(rig.dir.read(kFile).count('\n'), readings);
}

void TestPipeline::stopWritesEverythingQueued()
{
    constexpr int Readings = 30'000;
    Rig rig;
    {
        RecordHold hold(rig.record);
        for (int first = 0; first < Readings; first += 100)
            rig.hand(countingReadings(first, 100));
        // None of it was classified yet.
        QCOMPARE(rig.pipeline.queued(), std::size_t(Readings));
    }
    rig.recorder.stop();

    QCOMPARE(rig.dir.read(kFile), countingRows(0, Readings));
    QCOMPARE(rig.log.events(kWindowsAndFailures).size(), Readings / WindowReadings);
    QCOMPARE(rig.output.lines().size(), Readings / WindowReadings);
    QCOMPARE(rig.pipeline.queued(), std::size_t(0));
    QCOMPARE(rig.recorder.dropped(), std::uint64_t(0));
}

void TestPipeline::readingsPastTheQueueLimitAreDroppedAndCounted()
{
    StdoutCapture output;
    TempWorkDir dir;
    FakeClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 0), QTimeZone::utc())};
    MonitoringRecord record;
    std::mutex mutex;
    QList<RecordingTrouble> trouble;
    Recorder* recording = nullptr; // set before the thread starts
    MonitorPipeline pipeline(
        record, clock, [&recording] { recording->wake(); }, {}, 100);
    Recorder recorder(pipeline, [&](const RecordingTrouble& told) {
        std::lock_guard<std::mutex> lock(mutex);
        trouble << told;
    });
    recording = &recorder;
    recorder.start();
    pipeline.connectionStarted();
    {
        // The classifier is held: the reader goes on handing readings in.
        RecordHold hold(record);
        pipeline.readings(countingReadings(0, 60));
        pipeline.readings(countingReadings(60, 60));
        pipeline.readings(countingReadings(120, 10));
        QCOMPARE(pipeline.queued(), std::size_t(100));
        QCOMPARE(recorder.dropped(), std::uint64_t(30));
    }
    recorder.stop();
    // The first 100 are all there; the count reached the warning line.
    QCOMPARE(dir.read(kFile), countingRows(0, 100));
    std::lock_guard<std::mutex> lock(mutex);
    RecordingTrouble dropped;
    dropped.droppedReadings = 30;
    QCOMPARE(trouble, QList<RecordingTrouble>{dropped});
}

void TestPipeline::breakCheckGetsTheLabelsOfEveryWindowEnd()
{
    // Windows that go through every label: two that keep "Recording...",
    // standing, sitting, 121 standing windows (the last one a break), one more
    // standing window, and sitting again.
    std::vector<double> readings;
    const auto add = [&readings](double mean, double closing, int times = 1) {
        for (int i = 0; i < times; ++i) {
            const std::vector<double> w = readingWindow(mean, closing);
            readings.insert(readings.end(), w.begin(), w.end());
        }
    };
    add(300500.7, 301000);
    add(800200.2, 799000);
    add(800100.9, 802000);
    add(300300.4, 299000);
    add(800100.9, 802000, 122);
    add(300300.4, 299000);

    using B = Behaviour;
    QList<std::pair<B, B>> ends{{B::None, B::Recording}, {B::Recording, B::Recording},
        {B::Recording, B::Standing}, {B::Standing, B::Sitting}, {B::Sitting, B::Standing}};
    for (int i = 0; i < 119; ++i)
        ends.append({B::Standing, B::Standing});
    ends.append({B::Standing, B::Break});
    ends.append({B::Break, B::Break});
    ends.append({B::Break, B::Sitting});
    // At each window end the label goes to the window, then both to the break check.
    QStringList expected;
    for (const auto& [previous, next] : ends) {
        expected << QStringLiteral("window end: ") + QLatin1String(behaviourText(next))
                 << QStringLiteral("break check: '%1' -> '%2'")
                        .arg(QLatin1String(behaviourText(previous)),
                            QLatin1String(behaviourText(next)));
    }

    Rig rig;
    // Batches that do not follow the windows.
    for (std::size_t first = 0; first < readings.size(); first += 50) {
        const std::size_t end = std::min(readings.size(), first + 50);
        rig.hand(std::vector<double>(readings.begin() + first, readings.begin() + end));
    }

    const QStringList kinds{QStringLiteral("window end: "), QStringLiteral("break check: ")};
    QTRY_COMPARE(rig.log.events(kinds).size(), expected.size());
    QCOMPARE(rig.log.events(kinds), expected);
    QCOMPARE(rig.output.lines().mid(0, 4),
        (QStringList{"300500 1000000 -200000 0", "800200 301000.0 301000.0 0",
            "800100 301000.0 799000.0 0", "300300 301000.0 802000.0 1"}));
}

QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_pipeline.moc"
