#include "monitor/classifier.h"
#include "sensor/lineparser.h"
#include "tools/sim/cushionpattern.h"

#include <QTest>

#include <vector>

using namespace zelto;
using namespace zelto::sim;

namespace {

// What the default rate sends in two minutes.
constexpr std::int64_t Budget = static_cast<std::int64_t>(120 * DefaultLinesPerSecond);

// The labels that the pattern must bring, in this order, after "Recording...".
constexpr Behaviour Journey[]
    = {Behaviour::Sitting, Behaviour::Standing, Behaviour::Break, Behaviour::Sitting};

// A failed run keeps readings at -1, while labels still tells how far it got, for the failure
// message.
struct Outcome {
    std::int64_t readings = -1; // readings until the journey was complete; -1 if never
    QString labels;             // the labels of the window ends, runs collapsed
};

// Feeds readings from `offset` on to a fresh record, as the tool would after
// connecting mid-pattern, until the labels have gone through the journey.
template <typename Reading> Outcome classify(std::int64_t offset, Reading&& readingAt)
{
    MonitoringState record;
    Outcome outcome;
    std::size_t reached = 0;
    bool first = true;
    Behaviour shown = Behaviour::None;
    for (std::int64_t i = 0; i < Budget; ++i) {
        const std::optional<WindowEnd> end = classifyReading(record, readingAt(offset + i));
        if (!end)
            continue;
        // Only the very first window end is held to this; a run that starts with another label is
        // given up with a note in labels.
        if (first && end->label != Behaviour::Recording) {
            outcome.labels += QStringLiteral("[first window end was not Recording...]");
            return outcome;
        }
        first = false;
        if (end->label != shown) {
            shown = end->label;
            outcome.labels += QString::fromLatin1(behaviourText(shown)) + QLatin1Char(' ');
        }
        // Waits for one step of the journey at a time. A repeated or different label leaves
        // reached as it is, so Sitting, Sitting, Standing, Break, Sitting completes the journey at
        // the fifth window end.
        if (reached < std::size(Journey) && end->label == Journey[reached]) {
            if (++reached == std::size(Journey)) {
                // i counts from 0, so i + 1 readings have been fed.
                outcome.readings = i + 1;
                return outcome;
            }
        }
    }
    return outcome;
}

// count must cover the offset as well as Budget, because classify asks for indexes up to offset +
// Budget - 1.
std::vector<double> patternReadings(std::uint64_t seed, std::int64_t count)
{
    CushionPattern pattern(seed);
    std::vector<double> readings;
    readings.reserve(static_cast<std::size_t>(count));
    while (static_cast<std::int64_t>(readings.size()) < count)
        readings.push_back(*pattern.next());
    return readings;
}

// Adds up the lengths of the phases before this one, in readings; phase 0 starts at 0.
std::int64_t phaseStart(std::size_t phase)
{
    std::int64_t start = 0;
    for (std::size_t i = 0; i < phase; ++i)
        start += std::int64_t{CushionPattern::Schedule[i].windows} * CushionPattern::Window;
    return start;
}

} // namespace

class TestPatternClassified : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reachesBreakAndSitsAgain_data();
    void reachesBreakAndSitsAgain();
    void reachesBreakAndSitsAgainFromEveryOffset();
};

void TestPatternClassified::reachesBreakAndSitsAgain_data()
{
    QTest::addColumn<qint64>("offset");

    const std::int64_t w = CushionPattern::Window;
    QTest::newRow("from the start") << qint64{0};
    QTest::newRow("one reading in") << qint64{1};
    QTest::newRow("half a window in") << qint64{w / 2};
    QTest::newRow("inside the short stand") << qint64{phaseStart(1) + 3 * w + 17};
    // The first 34 readings still belong to the short stand and the sitting ones follow, so the
    // classifier's first window mixes both postures.
    QTest::newRow("window ends just after the short stand") << qint64{phaseStart(2) - 34};
    QTest::newRow("inside the sit before the long stand") << qint64{phaseStart(2) + 5 * w + 60};
    QTest::newRow("first reading of the long stand") << qint64{phaseStart(3)};
    QTest::newRow("inside the long stand") << qint64{phaseStart(3) + 40 * w + 29};
    // The second reading fed is already the first of the next cycle.
    QTest::newRow("last reading of the cycle") << qint64{CushionPattern::cycleLength() - 1};
}

// The lines go the whole way: the text the cushion sends, parsed as the
// tool parses device lines, into the classifier.
void TestPatternClassified::reachesBreakAndSitsAgain()
{
    QFETCH(qint64, offset);

    const std::vector<double> readings = patternReadings(DefaultSeed, offset + Budget);
    const Outcome outcome = classify(offset, [&](std::int64_t i) {
        const std::optional<double> parsed
            = parseDeviceLine(deviceLineOf(readings[static_cast<std::size_t>(i)]));
        return parsed ? *parsed : -1e9;
    });
    QVERIFY2(outcome.readings > 0, qPrintable(outcome.labels));
    QVERIFY2(outcome.labels.startsWith(QLatin1String("Recording... ")), qPrintable(outcome.labels));
}

void TestPatternClassified::reachesBreakAndSitsAgainFromEveryOffset()
{
    // One cycle of offsets is enough, since the schedule repeats after it and only the noise
    // differs.
    const std::int64_t cycle = CushionPattern::cycleLength();
    for (const std::uint64_t seed : {DefaultSeed, std::uint64_t{20240305}}) {
        // Made once per seed and shared by all offsets; the highest index used is at most cycle +
        // Budget - 2.
        const std::vector<double> readings = patternReadings(seed, cycle + Budget);
        // A step prime to 88 meets every alignment of the windows.
        for (std::int64_t offset = 0; offset < cycle; offset += 5) {
            const Outcome outcome = classify(
                offset, [&](std::int64_t i) { return readings[static_cast<std::size_t>(i)]; });
            QVERIFY2(outcome.readings > 0,
                qPrintable(QStringLiteral("seed %1, offset %2: %3")
                               .arg(seed)
                               .arg(offset)
                               .arg(outcome.labels)));
        }
    }
}

QTEST_GUILESS_MAIN(TestPatternClassified)
#include "tst_patternclassified.moc"
