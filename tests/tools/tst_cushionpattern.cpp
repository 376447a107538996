/*
 * Checks the two reading sources of the simulated cushion: the seeded synthetic pattern and the
 * replay of a recording. The table-driven tests come in pairs, where the _data function fills rows
 * and Qt Test runs its partner once for each of them. Parsing signals failure by an empty optional
 * and puts the reason in error, so the tests check both. Each test builds its own sources and
 * files, so no state passes between them.
 */
#include "tools/sim/cushionpattern.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

using namespace zelto::sim;

namespace {

// Stops early when the source runs dry, so the result can be shorter than count. Comparing it with
// an expected list therefore checks where the source ends, too.
std::vector<double> take(ReadingSource& source, std::size_t count)
{
    std::vector<double> out;
    while (out.size() < count) {
        const std::optional<double> reading = source.next();
        if (!reading)
            break;
        out.push_back(*reading);
    }
    return out;
}

// Compares bit for bit, so that -0.0 differs from 0.0.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// 17 significant digits tell any two different doubles apart, and a zero with its sign bit set is
// marked, so a failure message shows the differences that sameBits sees.
QByteArray describe(const std::vector<double>& values)
{
    QByteArray text;
    for (double v : values)
        text += QByteArray::number(v, 'g', 17) + (std::signbit(v) && v == 0 ? "(neg)" : "") + ' ';
    return text;
}

} // namespace

class TestCushionPattern : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameSeedGivesSameReadings();
    void readingsFollowTheSchedule();

    void parseRecording_data();
    void parseRecording();
    void malformedRecordingIsRefused_data();
    void malformedRecordingIsRefused();
    void replayEndsOrLoops();
    void readRecordingFromFile();
    void unreadableRecordingNamesTheFile();
};

void TestCushionPattern::sameSeedGivesSameReadings()
{
    CushionPattern a(42), b(42), c(43);
    const std::vector<double> first = take(a, 1000);
    QVERIFY(first == take(b, 1000));
    // A different seed has to give different readings; otherwise a generator that ignores its seed
    // would pass the check above.
    QVERIFY(first != take(c, 1000));
}

void TestCushionPattern::readingsFollowTheSchedule()
{
    CushionPattern pattern(7);
    // Two cycles, so that the step from the end of the schedule back to its start is covered as
    // well.
    const std::int64_t count = 2 * CushionPattern::cycleLength();
    // Index 0 is sitting and 1 is standing. The start values lie outside the range of possible
    // offsets, so the first reading of a posture replaces both of them.
    double lowest[2] = {1e9, 1e9}, highest[2] = {-1e9, -1e9};
    for (std::int64_t i = 0; i < count; ++i) {
        const double reading = *pattern.next();
        // Works only while i equals the number of readings taken before this one, since postureAt
        // goes by position and not by the pattern's state.
        const int p = CushionPattern::postureAt(i) == Posture::Sitting ? 0 : 1;
        const double level = p == 0 ? CushionPattern::SittingLevel : CushionPattern::StandingLevel;
        QVERIFY2(std::abs(reading - level) <= CushionPattern::Noise,
            qPrintable(QStringLiteral("reading %1 is %2").arg(i).arg(reading, 0, 'f', 2)));
        // The cushion sends hundredths.
        QCOMPARE(std::round(reading * 100) / 100, reading);
        lowest[p] = std::min(lowest[p], reading - level);
        highest[p] = std::max(highest[p], reading - level);
    }
    // The noise spreads over its whole range in both postures.
    for (int p = 0; p < 2; ++p) {
        // The bound in the loop would also hold for a pattern without noise, or with noise to one
        // side only. Requiring offsets beyond 90 % of Noise in both directions rules that out.
        QVERIFY(lowest[p] < -0.9 * CushionPattern::Noise);
        QVERIFY(highest[p] > 0.9 * CushionPattern::Noise);
    }
}

void TestCushionPattern::parseRecording_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::vector<double>>("readings");

    QTest::newRow("rows as the recording writes them") << QByteArray(
        "1709629200.125,301234.56,Recording...\r\n"
        "1709629200.13,800000.0,sitting\r\n") << std::vector<double>{301234.56, 800000.0};
    QTest::newRow("exponent and negative zero read as they parse")
        << QByteArray("1.0,1e-05,standing\r\n2.0,-0.0,break\r\n3.0,1.5e+16,sitting\r\n")
        << std::vector<double>{1e-05, -0.0, 1.5e+16};
    QTest::newRow("infinities as the recording writes them") << QByteArray(
        "1.0,inf,sitting\r\n2.0,-inf,sitting\r\n") << std::vector<double>{HUGE_VAL, -HUGE_VAL};
    QTest::newRow("bare line feeds")
        << QByteArray("1.0,5.5,sitting\n2.0,6.5,sitting\n") << std::vector<double>{5.5, 6.5};
    // The comma after 6.5 proves that the reading is complete, so the cut label does no harm. In
    // the next case "6." could be the start of a longer number, so that row is dropped and not
    // read as 6.
    QTest::newRow("last row without line end but with its label")
        << QByteArray("1.0,5.5,sitting\r\n2.0,6.5,sit") << std::vector<double>{5.5, 6.5};
    QTest::newRow("last row cut short inside the reading is left out")
        << QByteArray("1.0,5.5,sitting\r\n2.0,6.") << std::vector<double>{5.5};
    QTest::newRow("blank line is skipped")
        << QByteArray("1.0,5.5,sitting\r\n\r\n2.0,6.5,sitting\r\n")
        << std::vector<double>{5.5, 6.5};
    // An empty file is a valid recording with no readings, not an error.
    QTest::newRow("empty file") << QByteArray() << std::vector<double>{};
}

void TestCushionPattern::parseRecording()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::vector<double>, readings);

    QString error;
    const auto parsed = ReplaySource::parseRecording(bytes, &error);
    QVERIFY2(parsed, qPrintable(error));
    // The sizes are compared first, so the loop below stays within both lists.
    QVERIFY2(parsed->size() == readings.size(), describe(*parsed).constData());
    for (std::size_t i = 0; i < readings.size(); ++i)
        QVERIFY2(sameBits((*parsed)[i], readings[i]), describe(*parsed).constData());
}

// These rows are refused because they are complete and still unreadable, unlike a last row cut
// short, which is left out. The row numbers in the messages count from 1.
void TestCushionPattern::malformedRecordingIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("row without a comma")
        << QByteArray("1.0,5.5,sitting\r\n2.0\r\n") << QStringLiteral("row 2 has no reading");
    QTest::newRow("reading is a word")
        << QByteArray("1.0,sitting,5.5\r\n") << QStringLiteral("row 1: the reading \"sitting\"");
    QTest::newRow("empty reading") << QByteArray("1.0,5.5,sitting\r\n2.0,,sitting\r\n")
                                   << QStringLiteral("row 2: the reading \"\"");
    // A number at the start of the field is not enough; the whole field has to parse.
    QTest::newRow("number followed by text")
        << QByteArray("1.0,5.5x,sitting\r\n") << QStringLiteral("row 1: the reading \"5.5x\"");
}

void TestCushionPattern::malformedRecordingIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    QString error;
    QVERIFY(!ReplaySource::parseRecording(bytes, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestCushionPattern::replayEndsOrLoops()
{
    ReplaySource once({1.5, 2.5}, false);
    QCOMPARE(take(once, 5), (std::vector<double>{1.5, 2.5}));
    // Asking again after the end still gives nothing.
    QVERIFY(!once.next());

    ReplaySource looping({1.5, 2.5}, true);
    // Five readings from a list of two pass the end twice: 1.5, 2.5, then 1.5, 2.5, then 1.5.
    QCOMPARE(take(looping, 5), (std::vector<double>{1.5, 2.5, 1.5, 2.5, 1.5}));

    // With nothing to repeat, looping has to report the end at once instead of going round
    // forever.
    ReplaySource nothing({}, true);
    QVERIFY(!nothing.next());
}

void TestCushionPattern::readRecordingFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2024-03-05-0900_recording.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1709629200.125,301234.56,Recording...\r\n"
               "1709629200.13,1e-05,sitting\r\n"
               "1709629200.135,-0.0,sitting\r\n");
    // Closing writes out the buffered bytes, so the read below sees the whole file.
    file.close();

    QString error;
    const auto readings = ReplaySource::readRecording(path, &error);
    QVERIFY2(readings, qPrintable(error));
    QCOMPARE(readings->size(), std::size_t{3});
    QCOMPARE((*readings)[0], 301234.56);
    QCOMPARE((*readings)[1], 1e-05);
    QVERIFY(sameBits((*readings)[2], -0.0));
}

// Covers both ways to fail: a file that cannot be opened and one that cannot be parsed. Both
// messages must carry the path, the second also the row.
void TestCushionPattern::unreadableRecordingNamesTheFile()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.csv"));
    QString error;
    QVERIFY(!ReplaySource::readRecording(missing, &error));
    QVERIFY2(error.contains(missing), qPrintable(error));

    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1.0,5.5,sitting\r\n2.0,five,sitting\r\n");
    file.close();
    QVERIFY(!ReplaySource::readRecording(bad, &error));
    QVERIFY2(error.contains(bad) && error.contains(QStringLiteral("row 2")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestCushionPattern)
#include "tst_cushionpattern.moc"
