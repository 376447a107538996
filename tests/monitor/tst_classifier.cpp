/*
 * Feeds readings one by one to classifyReading() and checks what stands at each window end: the
 * diagnostic text, the labels, the count of standing windows and the two extremes. The data rows
 * give a starting record, the readings and the expected outcome; feed() takes the record through
 * the readings, and the slots compare the last window end and the record with the row. The record
 * links one window to the next, so expected values depend on the windows before them. The last
 * slot takes the same step through MonitoringRecord::with().
 */
#include "base/decimalform.h"
#include "monitor/classifier.h"
#include "monitor/monitoringrecord.h"

#include "readingwindow.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace zelto;

// edgeCases_data() has a column of this type, so Qt's metatype system has to know it. The macro
// specialises a Qt template and must stand outside the namespaces.
Q_DECLARE_METATYPE(zelto::MonitoringState)

namespace {

// The literals 264, 176, 86, 44 and 38 further down assume that this is 88; another window length
// needs them changed too.
constexpr int Sampling = WindowReadings;
const double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The readings of one window, as the classifier tests hold them.
QVector<double> window(double mean, double closing)
{
    // Copied into a QVector because the data columns hold that type and its + joins windows.
    const std::vector<double> readings = readingWindow(mean, closing);
    return QVector<double>(readings.begin(), readings.end());
}

QVector<double> windows(int count, double mean, double closing)
{
    QVector<double> readings;
    for (int i = 0; i < count; ++i)
        readings += window(mean, closing);
    return readings;
}

// A record past its first phase, with extremes that came from readings.
MonitoringState classified(
    double min, double max, Behaviour previousLabel, Behaviour label, int standingWindows)
{
    // The window's count, sum and mean keep their defaults; tests that need a half-filled window
    // or an earlier mean set them afterwards.
    MonitoringState s;
    s.lowest = Extreme{min, true};
    s.highest = Extreme{max, true};
    s.previousLabel = previousLabel;
    s.label = label;
    s.standingWindows = standingWindows;
    return s;
}

// An extreme as the expected columns spell it. One that came from a reading goes through
// decimalForm(), so 301000 reads 301000.0; a starting value prints as a whole number, so 1000000
// stays 1000000. The text thus shows the value and where it came from.
QByteArray extremeText(const Extreme& e)
{
    return e.fromReading ? decimalForm(e.value) : QByteArray::number(qint64(e.value));
}

// If no window closed, the numbers stay 0 and `last` stays empty, so it has to be checked before
// it is dereferenced.
struct Run {
    int windowEnds = 0;
    int lastEndAt = 0; // 1-based position of the reading that closed the last window
    std::optional<WindowEnd> last;
};

// Changes `s` in place, so a later call goes on from the state this one left.
// windowsBeyondWholeNumbers() relies on that when it feeds three lists into one record.
Run feed(MonitoringState& s, const QVector<double>& readings)
{
    Run run;
    for (int i = 0; i < readings.size(); ++i) {
        // The result is empty while the window is still open, so only closing readings are
        // counted.
        if (auto end = classifyReading(s, readings[i])) {
            ++run.windowEnds;
            run.lastEndAt = i + 1;
            run.last = end;
        }
    }
    return run;
}

} // namespace

class TestClassifier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExample();
    void edgeCases_data();
    void edgeCases();
    void windowsBeyondWholeNumbers_data();
    void windowsBeyondWholeNumbers();
    void recordGuardHoldsTheStep();
};

// Takes one fresh record through 126 windows: recording, standing, sitting, a long stand that
// becomes a break, and sitting again. From the second row on, a diagnostic repeats the extremes
// and the count that the row before it left behind.
void TestClassifier::workedExample()
{
    struct Row {
        double mean;
        double closing;
        // Truncated mean, lowest, highest and standing count, the last three as they were before
        // this window changed them.
        QByteArray diagnostic;
        QByteArray maxAfter;
        QByteArray minAfter;
        const char* previousLabel;
        const char* label;
        int standingWindows;
    };
    // Window 1 closes at 301000, which replaces both starting extremes; a spread of 0 keeps it
    // recording. Window 2 closes at 799000 and widens the spread to 498000, but its mean 800200
    // lies above that new highest, so the label stays and only the previous label moves on. Window
    // 3 raises the highest to 802000; 800100 is above 602000 and not above 802000, so standing
    // starts at 1.
    QVector<Row> rows{
        {300500.7, 301000, "300500 1000000 -200000 0", "301000.0", "301000.0", "", "Recording...",
            0},
        {800200.2, 799000, "800200 301000.0 301000.0 0", "799000.0", "301000.0", "Recording...",
            "Recording...", 0},
        {800100.9, 802000, "800100 301000.0 799000.0 0", "802000.0", "301000.0", "Recording...",
            "standing", 1},
        {300300.4, 299000, "300300 301000.0 802000.0 1", "802000.0", "299000.0", "standing",
            "sitting", 0},
        {800000.5, 801000, "800000 299000.0 802000.0 0", "802000.0", "299000.0", "sitting",
            "standing", 1},
    };
    // The diagnostic has the count before the window, the last column the count after it: window 6
    // goes from 1 to 2, window 124 from 119 to 120.
    for (int w = 6; w <= 124; ++w)
        rows.append({800000.5, 801000, "800000 299000.0 802000.0 " + QByteArray::number(w - 5),
            "802000.0", "299000.0", "standing", "standing", w - 4});
    rows.append({800000.5, 801000, "800000 299000.0 802000.0 120", "802000.0", "299000.0",
        "standing", "break", 121});
    // The mean 300100 is below 802000 - 200000 = 602000, so the window is sitting and the count
    // falls from 121 to 0.
    rows.append({300100.2, 300500, "300100 299000.0 802000.0 121", "802000.0", "299000.0", "break",
        "sitting", 0});
    // 5 rows written out, 119 from the loop and 2 after it.
    QCOMPARE(rows.size(), 126);

    MonitoringState s;
    for (int w = 0; w < rows.size(); ++w) {
        const Row& row = rows[w];
        const QByteArray where = "window " + QByteArray::number(w + 1);
        const QVector<double> readings = window(row.mean, row.closing);
        // A window that closed early would shift the ones after it, so the first 87 readings must
        // each return nothing.
        for (int i = 0; i < Sampling - 1; ++i)
            QVERIFY2(!classifyReading(s, readings[i]), where.constData());
        const std::optional<WindowEnd> end = classifyReading(s, readings.last());
        QVERIFY2(end, where.constData());
        QCOMPARE(end->diagnostic, row.diagnostic);
        QCOMPARE(s.windowMean, qint64(std::trunc(row.mean)));
        QCOMPARE(extremeText(s.highest), row.maxAfter);
        QCOMPARE(extremeText(s.lowest), row.minAfter);
        QCOMPARE(QString(behaviourText(end->previousLabel)), QString(row.previousLabel));
        QCOMPARE(QString(behaviourText(end->label)), QString(row.label));
        QCOMPARE(end->previousLabel, s.previousLabel);
        QCOMPARE(end->label, s.label);
        QCOMPARE(s.standingWindows, row.standingWindows);
        // A leftover count would move the next window end, and a leftover sum would falsify the
        // next mean.
        QCOMPARE(s.windowReadings, 0);
        QCOMPARE(s.windowSum, 0.0);
    }
}

// The rows pin down the limits of the decision, taken after the closing reading has updated the
// extremes. The spread must exceed 400000. Then a mean above highest - 200000, up to and including
// the highest, is standing, and one below highest - 200000 is sitting; a mean in neither band
// keeps label and count.
void TestClassifier::edgeCases_data()
{
    QTest::addColumn<MonitoringState>("start");
    QTest::addColumn<QVector<double>>("readings");
    QTest::addColumn<int>("windowEnds");
    QTest::addColumn<int>("lastEndAt");
    QTest::addColumn<QByteArray>("diagnostic"); // of the last window end
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("behavior");
    // The expected standingWindows after the last window.
    QTest::addColumn<int>("teller");
    QTest::addColumn<QByteArray>("maxAfter");
    QTest::addColumn<QByteArray>("minAfter");

    const auto Sit = Behaviour::Sitting;
    const auto Stand = Behaviour::Standing;
    // Its lowest starts at 1000000 and its highest at -200000, the wrong way round, so a first
    // closing reading between them, such as 500000, replaces both.
    const MonitoringState fresh;

    // The mean 600000 would count as standing, being above 500000, but the spread test comes
    // first. When it fails, the previous label stays empty.
    QTest::newRow("extremes exactly 400000 apart fail spread test")
        << classified(300000, 700000, Behaviour::None, Behaviour::Recording, 0)
        << window(600000, 500000) << 1 << WindowReadings << QByteArray("600000 300000.0 700000.0 0")
        << ""
        << "Recording..." << 0 << QByteArray("700000.0") << QByteArray("300000.0");
    QTest::newRow("extremes 400001 apart pass spread test")
        << classified(300000, 700001, Behaviour::None, Behaviour::Recording, 0)
        << window(600000, 500000) << 1 << WindowReadings << QByteArray("600000 300000.0 700001.0 0")
        << "Recording..."
        << "standing" << 1 << QByteArray("700001.0") << QByteArray("300000.0");
    QTest::newRow("closing readings exactly 400000 apart keep recording")
        << fresh << window(700000, 700000) + window(300000, 300000) + window(600000, 500000) << 3
        << 264 << QByteArray("600000 300000.0 700000.0 0") << ""
        << "Recording..." << 0 << QByteArray("700000.0") << QByteArray("300000.0");
    // The second window already passes: its mean 300000 is below 700001 - 200000 = 500001, so it
    // is sitting, which the third window then reports as the previous label.
    QTest::newRow("closing readings 400001 apart start classifying")
        << fresh << window(700001, 700001) + window(300000, 300000) + window(600000, 500000) << 3
        << 264 << QByteArray("600000 300000.0 700001.0 0") << "sitting"
        << "standing" << 1 << QByteArray("700001.0") << QByteArray("300000.0");
    // 1500000 raises the highest but is not below the starting lowest, which stays and prints
    // without a decimal. The spread is 500000, and the mean 1400000 is above 1300000.
    QTest::newRow("first closing reading 1500000 passes spread test at once")
        << fresh << window(1400000, 1500000) << 1 << WindowReadings
        << QByteArray("1400000 1000000 -200000 0") << "Recording..."
        << "standing" << 1 << QByteArray("1500000.0") << QByteArray("1000000");
    // The mirror case: the starting highest of -200000 stays, and the mean -700000 is below
    // -400000.
    QTest::newRow("first closing reading -700000 passes spread test at once")
        << fresh << window(-700000, -700000) << 1 << WindowReadings
        << QByteArray("-700000 1000000 -200000 0") << "Recording..."
        << "sitting" << 0 << QByteArray("-200000") << QByteArray("-700000.0");
    // Label and count 5 are kept, yet the previous label still moves on from sitting to standing.
    QTest::newRow("mean equal to max minus 200000 is in neither band")
        << classified(200000, 800000, Sit, Stand, 5) << window(600000, 500000) << 1
        << WindowReadings << QByteArray("600000 200000.0 800000.0 5") << "standing"
        << "standing" << 5 << QByteArray("800000.0") << QByteArray("200000.0");
    QTest::newRow("mean one above max minus 200000 is standing")
        << classified(200000, 800000, Sit, Sit, 0) << window(600001, 500000) << 1 << WindowReadings
        << QByteArray("600001 200000.0 800000.0 0") << "sitting"
        << "standing" << 1 << QByteArray("800000.0") << QByteArray("200000.0");
    QTest::newRow("mean one below max minus 200000 is sitting")
        << classified(200000, 800000, Sit, Stand, 5) << window(599999, 500000) << 1
        << WindowReadings << QByteArray("599999 200000.0 800000.0 5") << "standing"
        << "sitting" << 0 << QByteArray("800000.0") << QByteArray("200000.0");
    QTest::newRow("mean equal to max is standing")
        << classified(200000, 800000, Sit, Stand, 5) << window(800000, 500000) << 1
        << WindowReadings << QByteArray("800000 200000.0 800000.0 5") << "standing"
        << "standing" << 6 << QByteArray("800000.0") << QByteArray("200000.0");
    QTest::newRow("mean above max is in neither band")
        << classified(200000, 800000, Stand, Sit, 0) << window(800001, 500000) << 1
        << WindowReadings << QByteArray("800001 200000.0 800000.0 0") << "sitting"
        << "sitting" << 0 << QByteArray("800000.0") << QByteArray("200000.0");
    // The band starts above 700000.5 - 200000 = 500000.5. The full mean 500000.9 would be
    // standing; the truncated 500000 is sitting.
    QTest::newRow("truncated mean decides at band edge")
        << classified(100000, 700000.5, Sit, Stand, 5) << window(500000.9, 400000) << 1
        << WindowReadings << QByteArray("500000 100000.0 700000.5 5") << "standing"
        << "sitting" << 0 << QByteArray("700000.5") << QByteArray("100000.0");
    // Rounding down would give -4 in the diagnostic instead of -3.
    QTest::newRow("negative mean truncates toward zero")
        << classified(-1000000, 500000, Sit, Sit, 0) << window(-3.7, 0) << 1 << WindowReadings
        << QByteArray("-3 -1000000.0 500000.0 0") << "sitting"
        << "sitting" << 0 << QByteArray("500000.0") << QByteArray("-1000000.0");
    QTest::newRow("120 standing windows after sitting stay standing")
        << classified(200000, 800000, Stand, Sit, 0) << windows(120, 700000, 500000) << 120
        << 120 * WindowReadings << QByteArray("700000 200000.0 800000.0 119") << "standing"
        << "standing" << 120 << QByteArray("800000.0") << QByteArray("200000.0");
    // The diagnostic shows 120 because it holds the count before this window; the new count 121 is
    // the first above the limit.
    QTest::newRow("121st standing window gives break")
        << classified(200000, 800000, Stand, Sit, 0) << windows(121, 700000, 500000) << 121
        << 121 * WindowReadings << QByteArray("700000 200000.0 800000.0 120") << "standing"
        << "break" << 121 << QByteArray("800000.0") << QByteArray("200000.0");
    QTest::newRow("standing window after break keeps break and counts on")
        << classified(200000, 800000, Stand, Sit, 0) << windows(122, 700000, 500000) << 122
        << 122 * WindowReadings << QByteArray("700000 200000.0 800000.0 121") << "break"
        << "break" << 122 << QByteArray("800000.0") << QByteArray("200000.0");
    QTest::newRow("neither-band window after break keeps break")
        << classified(200000, 800000, Stand, Sit, 0)
        << windows(121, 700000, 500000) + window(900000, 500000) << 122 << 122 * WindowReadings
        << QByteArray("900000 200000.0 800000.0 121") << "break"
        << "break" << 121 << QByteArray("800000.0") << QByteArray("200000.0");
    // The count runs 1, 2, 3, 3, 4: the window in between neither adds to it nor resets it.
    QTest::newRow("neither-band window between standing windows keeps teller")
        << classified(200000, 800000, Stand, Sit, 0)
        << windows(3, 700000, 500000) + window(600000, 500000) + window(700000, 500000) << 5
        << 5 * WindowReadings << QByteArray("700000 200000.0 800000.0 3") << "standing"
        << "standing" << 4 << QByteArray("800000.0") << QByteArray("200000.0");
    {
        // 86 readings, one far above `max` in the middle, and the closing
        // reading: the window's mean is 750000.
        QVector<double> spiky(Sampling, (Sampling * 750000.0 - 5000000 - 500000) / 86);
        // The other 86 readings are (66000000 - 5500000) / 86, about 703488. The second window's
        // diagnostic still shows 800000.0, so only closing readings move the extremes.
        spiky[40] = 5000000;
        spiky.last() = 500000;
        QTest::newRow("reading far above max inside a window leaves max")
            << classified(200000, 800000, Stand, Sit, 0) << spiky + window(300000, 500000) << 2
            << 176 << QByteArray("300000 200000.0 800000.0 1") << "standing"
            << "sitting" << 0 << QByteArray("800000.0") << QByteArray("200000.0");
    }
    QTest::newRow("equal readings forever stay recording")
        << fresh << QVector<double>(1000 * Sampling, 500000) << 1000 << 1000 * WindowReadings
        << QByteArray("500000 500000.0 500000.0 0") << ""
        << "Recording..." << 0 << QByteArray("500000.0") << QByteArray("500000.0");
    {
        // 50 readings arrived before a Disconnect; the next connection's 38th
        // reading closes the window.
        MonitoringState beforeReconnect = classified(200000, 800000, Sit, Stand, 3);
        // Count and sum live in the record, so the window goes on where it stopped. The total is
        // 87 * 700000 + 500000 = 61400000, and divided by 88 that truncates to 697727, which is
        // above 600000 and lifts the count from 3 to 4.
        beforeReconnect.windowReadings = 50;
        beforeReconnect.windowSum = 50 * 700000.0;
        QVector<double> afterReconnect(37, 700000);
        afterReconnect.append(500000);
        QTest::newRow("window spanning a reconnect closes after 38 more readings")
            << beforeReconnect << afterReconnect << 1 << 38
            << QByteArray("697727 200000.0 800000.0 3") << "standing"
            << "standing" << 4 << QByteArray("800000.0") << QByteArray("200000.0");
    }
}

void TestClassifier::edgeCases()
{
    QFETCH(MonitoringState, start);
    QFETCH(QVector<double>, readings);
    QFETCH(int, windowEnds);
    QFETCH(int, lastEndAt);
    QFETCH(QByteArray, diagnostic);
    QFETCH(QString, old);
    QFETCH(QString, behavior);
    QFETCH(int, teller);
    QFETCH(QByteArray, maxAfter);
    QFETCH(QByteArray, minAfter);

    MonitoringState s = start;
    const Run run = feed(s, readings);
    QCOMPARE(run.windowEnds, windowEnds);
    QCOMPARE(run.lastEndAt, lastEndAt);
    QVERIFY(run.last);
    QCOMPARE(run.last->diagnostic, diagnostic);
    QCOMPARE(QString(behaviourText(run.last->previousLabel)), old);
    QCOMPARE(QString(behaviourText(run.last->label)), behavior);
    QCOMPARE(s.previousLabel, run.last->previousLabel);
    QCOMPARE(s.label, run.last->label);
    QCOMPARE(s.standingWindows, teller);
    QCOMPARE(extremeText(s.highest), maxAfter);
    QCOMPARE(extremeText(s.lowest), minAfter);
}

// Means that are not finite or do not fit a qint64. The diagnostic then shows the mean as a
// floating-point text, while windowMean, label and count stay as they were. The row for minus 2 to
// the 63 is the counterpart that still fits.
void TestClassifier::windowsBeyondWholeNumbers_data()
{
    QTest::addColumn<QVector<double>>("readings");
    QTest::addColumn<QByteArray>("diagnostic");
    QTest::addColumn<qint64>("maverage");
    QTest::addColumn<QString>("behavior");
    QTest::addColumn<int>("teller");
    QTest::addColumn<QByteArray>("minAfter");

    // A window that begins with `first`, goes on with `value` and ends in `closing`.
    auto readings = [](std::initializer_list<double> first, double value, double closing) {
        QVector<double> r(first);
        while (r.size() < Sampling - 1)
            r.append(value);
        r.append(closing);
        return r;
    };
    // With 44 of 88 readings at a power of two and the rest at 0, the mean is exactly half that
    // power: 2 to the 63, one more than the largest qint64, or 2 to the 70.
    const double two64 = std::ldexp(1.0, 64);
    const double two71 = std::ldexp(1.0, 71);
    QVector<double> halfTwo71(44, two71);
    halfTwo71 += QVector<double>(44, 0);
    QVector<double> halfTwo64(44, two64);
    halfTwo64 += QVector<double>(44, 0);
    QVector<double> halfMinusTwo64(44, -two64);
    halfMinusTwo64 += QVector<double>(44, 0);

    // The record before each row: standing for 3 windows, last mean 800000.
    QTest::newRow("sum overflowing to infinity is in neither band")
        << readings({1e308, 1e308}, 300000, 300000) << QByteArray("inf 299000.0 802000.0 3")
        << qint64(800000) << "standing" << 3 << QByteArray("299000.0");
    // Minus infinity would compare as below the sitting limit, so the range has to be checked
    // before the bands.
    QTest::newRow("sum overflowing to minus infinity is in neither band")
        << readings({-1e308, -1e308}, 300000, 300000) << QByteArray("-inf 299000.0 802000.0 3")
        << qint64(800000) << "standing" << 3 << QByteArray("299000.0");
    // The closing reading 0 is an ordinary number and still becomes the lowest, although the mean
    // is unusable.
    QTest::newRow("finite mean beyond whole-number range is in neither band")
        << halfTwo71 << QByteArray("1.1805916207174113e+21 299000.0 802000.0 3") << qint64(800000)
        << "standing" << 3 << QByteArray("0.0");
    QTest::newRow("mean of 2 to the 63 is beyond whole-number range")
        << halfTwo64 << QByteArray("9.223372036854776e+18 299000.0 802000.0 3") << qint64(800000)
        << "standing" << 3 << QByteArray("0.0");
    QTest::newRow("mean of minus 2 to the 63 still fits and is sitting")
        << halfMinusTwo64 << QByteArray("-9223372036854775808 299000.0 802000.0 3")
        << std::numeric_limits<qint64>::min() << "sitting" << 0 << QByteArray("0.0");
    QTest::newRow("not-a-number reading inside a window")
        << readings({notANumber}, 300000, 300000) << QByteArray("nan 299000.0 802000.0 3")
        << qint64(800000) << "standing" << 3 << QByteArray("299000.0");
    // Infinity is greater than 802000, but as the highest it would put the standing band out of
    // reach for later windows.
    QTest::newRow("infinite closing reading never becomes max")
        << readings({}, 300000, inf) << QByteArray("inf 299000.0 802000.0 3") << qint64(800000)
        << "standing" << 3 << QByteArray("299000.0");
    QTest::newRow("minus infinite closing reading never becomes min")
        << readings({}, 300000, -inf) << QByteArray("-inf 299000.0 802000.0 3") << qint64(800000)
        << "standing" << 3 << QByteArray("299000.0");
    QTest::newRow("not-a-number closing reading leaves extremes")
        << readings({}, 300000, notANumber) << QByteArray("nan 299000.0 802000.0 3")
        << qint64(800000) << "standing" << 3 << QByteArray("299000.0");
    // Infinity plus minus infinity is not a number, so the sum is lost even though neither reading
    // was one.
    QTest::newRow("both infinities in one window")
        << readings({inf, -inf}, 300000, 300000) << QByteArray("nan 299000.0 802000.0 3")
        << qint64(800000) << "standing" << 3 << QByteArray("299000.0");
}

void TestClassifier::windowsBeyondWholeNumbers()
{
    QFETCH(QVector<double>, readings);
    QFETCH(QByteArray, diagnostic);
    QFETCH(qint64, maverage);
    QFETCH(QString, behavior);
    QFETCH(int, teller);
    QFETCH(QByteArray, minAfter);

    MonitoringState s = classified(299000, 802000, Behaviour::Standing, Behaviour::Standing, 3);
    // An earlier mean that a window with an unusable mean must leave in place.
    s.windowMean = 800000;

    Run run = feed(s, readings);
    QCOMPARE(run.windowEnds, 1);
    QCOMPARE(run.last->diagnostic, diagnostic);
    QCOMPARE(s.windowMean, maverage);
    QCOMPARE(QString(behaviourText(s.previousLabel)), QString("standing"));
    QCOMPARE(QString(behaviourText(s.label)), behavior);
    QCOMPARE(s.standingWindows, teller);
    QCOMPARE(extremeText(s.highest), QByteArray("802000.0"));
    QCOMPARE(extremeText(s.lowest), minAfter);
    QCOMPARE(s.windowReadings, 0);
    // An infinity or not-a-number left in the sum would carry over into the next window's mean.
    QCOMPARE(s.windowSum, 0.0);

    // Classification goes on with the next windows.
    run = feed(s, window(800000.5, 801000));
    QCOMPARE(run.windowEnds, 1);
    QVERIFY(run.last->diagnostic.startsWith("800000 "));
    QCOMPARE(s.windowMean, qint64(800000));
    QCOMPARE(QString(behaviourText(s.label)), QString("standing"));
    // The mean 800000 is above 602000, so the count goes from 3 to 4, or from 0 to 1 after the
    // sitting row.
    QCOMPARE(s.standingWindows, teller + 1);

    run = feed(s, window(300100.2, 300500));
    QCOMPARE(run.windowEnds, 1);
    QVERIFY(run.last->diagnostic.startsWith("300100 "));
    QCOMPARE(QString(behaviourText(s.previousLabel)), QString("standing"));
    QCOMPARE(QString(behaviourText(s.label)), QString("sitting"));
    QCOMPARE(s.standingWindows, 0);
}

// Runs one window through the record's with() and expects the same diagnostic as the first window
// of workedExample().
void TestClassifier::recordGuardHoldsTheStep()
{
    MonitoringRecord record;
    std::optional<WindowEnd> end;
    // with() hands back what the step returns. `end` is overwritten at each reading, so after the
    // loop it holds the result of the closing one.
    for (double x : window(300500.7, 301000))
        end = record.with([x](MonitoringState& s) { return classifyReading(s, x); });
    QVERIFY(end);
    QCOMPARE(end->diagnostic, QByteArray("300500 1000000 -200000 0"));
    QCOMPARE(record.with([](MonitoringState& s) { return s.windowReadings; }), 0);
}

QTEST_GUILESS_MAIN(TestClassifier)
#include "tst_classifier.moc"
