// The signal window drawn from a known sequence of readings: its figures,
// its reference lines where their values lie, the quiet warning under a
// fake clock, and the frames only while it is shown.
#include "gui/appearance.h"
#include "gui/signalwindow.h"
#include "gui/signalwindowtexts.h"
#include "monitor/classifier.h"
#include "monitor/signalbuffer.h"

#include "fakeclock.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <cmath>

using namespace zelto;

namespace {

// Two windows through the real classifier step, their lines arriving over
// the last ten seconds: 88 readings of 300000, then 88 of 800000 (the
// first "standing" window). Highest 800000, lowest 300000.
void feedTwoWindows(SignalBuffer& buffer, const FakeClock& clock)
{
    // The same state takes both windows in turn, because classifyReading builds on what earlier
    // readings left in it. A fresh state for each half would lose the extremes that the second
    // window is judged against.
    MonitoringState state;
    const double now = clock.epochSeconds();
    // Readings 0 to 87 fill the first window and 88 to 175 the second. Their times run from now -
    // 10 in steps of 10/176 s, so the last one lies about 0.06 s before now and its age shows as 0
    // s.
    for (int i = 0; i < 176; ++i) {
        const double x = i < 88 ? 300000 : 800000;
        // classifyReading returns a value only for the reading that closes a window. The state is
        // handed to the buffer with those readings, and the others pass nullptr.
        const bool end = classifyReading(state, x).has_value();
        buffer.add(x, now - 10 + i * (10.0 / 176), end ? &state : nullptr);
    }
}

QString text(const SignalWindow& w, const char* name)
{
    // A missing label yields a text that no test expects, so the comparison fails and names the
    // label instead of crashing on a null pointer.
    const auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// How many pixels of row `y` inside `area` have exactly `colour`.
int pixelsInRow(const QImage& image, int y, const QRect& area, const QColor& colour)
{
    int count = 0;
    // QRect::right() is left + width - 1, so the inclusive bound visits exactly area.width()
    // pixels. The match is exact, so a pixel blended with its background does not count. Of `area`
    // only the left and right edges matter; the row is chosen by `y`.
    for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixelColor(x, y) == colour)
            ++count;
    return count;
}

} // namespace

// Each test that shows a window makes its own buffer, clock and window, so no readings carry over
// from one test to the next.
class TestSignalWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs the two slots by the _data suffix and runs figuresInWords once for each row
    // added here.
    void figuresInWords_data();
    void figuresInWords();
    void showsTheFiguresByName();
    void referenceLinesLieAtTheirValues();
    void spikeInOneColumnIsDrawn();
    void quietWarningUnderFakeClock();
    void figuresReachAssistiveTechnology();
    void framesOnlyWhileShown();
    void followsTheAppearance();
};

void TestSignalWindow::figuresInWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // One set of figures is filled step by step. Each row turns it into text at once, so later
    // changes to f leave the earlier rows as they were.
    SignalFigures f;
    QTest::newRow("no reading yet") << SignalWindowTexts::lastReading(f) << "No reading yet";
    f.secondsSinceLastReading = 5.9;
    QTest::newRow("whole seconds, not rounded up")
        << SignalWindowTexts::lastReading(f) << "Last reading 5 s ago";
    // Age and quiet flag are set together, since the wording follows the flag: quiet changes "Last
    // reading ... ago" to "No reading for ...". The fraction is dropped here too, 600.2 giving
    // 600.
    f.secondsSinceLastReading = 600.2;
    f.quiet = true;
    QTest::newRow("quiet") << SignalWindowTexts::lastReading(f) << "No reading for 600 s";
    f.readingsPerSecond = 1440;
    QTest::newRow("rate") << SignalWindowTexts::rate(f) << "Readings per second: 1440";
    f.readingsSinceConnect = 3;
    QTest::newRow("since connect")
        << SignalWindowTexts::sinceConnect(f) << "Readings since Connect: 3";
    f.failedLines = 2;
    QTest::newRow("failed lines") << SignalWindowTexts::failedLines(f) << "Failed lines: 2";
    f.label = Behaviour::Standing;
    QTest::newRow("label") << SignalWindowTexts::label(f) << "Label: standing";
    f.standingWindows = 1;
    QTest::newRow("standing windows")
        << SignalWindowTexts::standing(f) << "Standing windows: 1 (a break at 121)";
    QTest::newRow("highest line") << SignalWindowTexts::referenceLine({ReferenceLine::Kind::Highest,
        800000}) << "highest 800000";
    QTest::newRow("standing band's edge")
        << SignalWindowTexts::referenceLine({ReferenceLine::Kind::StandingBandEdge, 600000})
        << "standing above 600000, sitting below";
    QTest::newRow("lowest line") << SignalWindowTexts::referenceLine({ReferenceLine::Kind::Lowest,
        300000}) << "lowest 300000";
}

void TestSignalWindow::figuresInWords()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestSignalWindow::showsTheFiguresByName()
{
    SignalBuffer buffer;
    FakeClock clock;
    feedTwoWindows(buffer, clock);
    buffer.countFailedLine();
    // The window keeps following the buffer and clock after it is built, as the quiet test relies
    // on, so both are declared before it and are destroyed after it.
    SignalWindow w(buffer, clock);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Signal"));
    // There is no wait between show() and these comparisons, so showing the window has to fill in
    // the figures itself and not leave them to a later frame.
    QCOMPARE(text(w, "signal_label"), QStringLiteral("Label: standing"));
    QCOMPARE(text(w, "signal_since_connect"), QStringLiteral("Readings since Connect: 176"));
    QCOMPARE(text(w, "signal_failed_lines"), QStringLiteral("Failed lines: 1"));
    QCOMPARE(text(w, "signal_standing"), QStringLiteral("Standing windows: 1 (a break at 121)"));
    QCOMPARE(text(w, "signal_last_reading"), QStringLiteral("Last reading 0 s ago"));
    // 176 readings over 10 s: readings 159 to 175 came in the last second.
    QCOMPARE(text(w, "signal_rate"), QStringLiteral("Readings per second: 17"));
    for (const char* name : {"signal_label", "signal_rate", "signal_since_connect",
             "signal_failed_lines", "signal_standing", "signal_last_reading"})
        QVERIFY2(
            !w.findChild<QLabel*>(QString::fromLatin1(name))->accessibleName().isEmpty(), name);
}

void TestSignalWindow::referenceLinesLieAtTheirValues()
{
    SignalBuffer buffer;
    FakeClock clock;
    feedTwoWindows(buffer, clock);
    SignalWindow w(buffer, clock);
    w.show();
    w.refresh();
    SignalPlot* plot = w.plot();
    const QImage image = plot->grab().toImage();
    const QRect area = plot->dataArea();
    // The checks below compare pixel counts with a half and a quarter of this width, which would
    // mean little on a very narrow plot.
    QVERIFY(area.width() > 100);

    const std::vector<ReferenceLine> lines = w.view().referenceLines();
    QCOMPARE(lines.size(), std::size_t(3));
    // The plot spans the readings and lines with 5 % room: 275000 to 825000.
    const auto [low, high] = w.view().valueRange();
    // The values span 300000 to 800000, which is 500000. Five percent of that is 25000, taken off
    // the bottom and added to the top.
    QCOMPARE(low, 275000.0);
    QCOMPARE(high, 825000.0);
    // Pixel rows grow downwards while the values are visited from high to low, so each y must be
    // greater than the one before. Starting at the top edge also demands that the highest line
    // lies strictly inside the plot.
    double previousY = area.top();
    for (const double value : {800000.0, 600000.0, 300000.0}) {
        const auto line = std::find_if(lines.begin(), lines.end(),
            [value](const ReferenceLine& l) { return l.value == value; });
        QVERIFY(line != lines.end());
        const double y = w.view().yFor(value, area.top(), area.bottom());
        // The position is worked out again from the range. For 600000 the share is 325000 /
        // 550000, about 0.59, so the line lies about 59 % of the way up from the bottom.
        QCOMPARE(y, area.bottom() - (value - low) / (high - low) * (area.bottom() - area.top()));
        QVERIFY(y > previousY);
        previousY = y;
        // The dashed line covers most of its row, in its own colour.
        const int row = static_cast<int>(std::lround(y));
        const int drawn = pixelsInRow(image, row, area, plot->referenceColor(line->kind));
        QVERIFY2(drawn > area.width() / 2,
            qPrintable(QStringLiteral("%1: %2 of %3 pixels")
                           .arg(SignalWindowTexts::referenceLine(*line))
                           .arg(drawn)
                           .arg(area.width())));
        // Rows well off the line do not have its colour across the plot.
        QVERIFY(
            pixelsInRow(image, row - 6, area, plot->referenceColor(line->kind)) < area.width() / 4);
    }
}

void TestSignalWindow::spikeInOneColumnIsDrawn()
{
    SignalBuffer buffer;
    FakeClock clock;
    const double now = clock.epochSeconds();
    // A flat second of readings with a single spike among them, so all of
    // them fall into very few pixel columns.
    for (int i = 0; i < 1440; ++i)
        buffer.add(i == 700 ? 900000 : 400000, now - 1 + i / 1440.0, nullptr);
    SignalWindow w(buffer, clock);
    w.show();
    w.refresh();
    SignalPlot* plot = w.plot();
    const QImage image = plot->grab().toImage();
    const QRect area = plot->dataArea();
    // Rounding down and then looking one row lower lands just inside the stroke that climbs to the
    // spike. With y at 12.4, for example, row 13 is examined.
    const int spikeY
        = static_cast<int>(std::floor(w.view().yFor(900000, area.top(), area.bottom())));
    // The readings' colour reaches up to the spike near the right edge.
    QVERIFY(pixelsInRow(image, spikeY + 1, QRect(area.right() - 10, 0, 11, 1), plot->readingColor())
        > 0);
}

void TestSignalWindow::quietWarningUnderFakeClock()
{
    SignalBuffer buffer;
    FakeClock clock;
    SignalWindow w(buffer, clock);
    w.show();
    QCOMPARE(text(w, "signal_last_reading"), QStringLiteral("No reading yet"));
    buffer.add(300000, clock.epochSeconds(), nullptr);
    // From here the window has to pick up changes through its own refreshes. The retry runs the
    // event loop, and the test never calls refresh().
    QTRY_COMPARE(text(w, "signal_last_reading"), QStringLiteral("Last reading 0 s ago"));
    // The colour is taken while the reading is fresh, as the one to compare the warning with. The
    // label surely exists here, since the comparison above would have failed without it.
    const QColor calm = w.findChild<QLabel*>(QStringLiteral("signal_last_reading"))
                            ->palette()
                            .color(QPalette::WindowText);
    clock.advance(5);
    QTRY_COMPARE(text(w, "signal_last_reading"), QStringLiteral("Last reading 5 s ago"));
    // The two steps add up to 12 s. An age of 5 s must still read as normal and 12 s as quiet, so
    // the limit has to lie between them.
    clock.advance(7);
    QTRY_COMPARE(text(w, "signal_last_reading"), QStringLiteral("No reading for 12 s"));
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("signal_last_reading"))
                ->palette()
                .color(QPalette::WindowText)
        != calm);
    // The only reading is 12 s old and so outside the last second. This is compared without a
    // retry, so the rate must change in the same refresh as the warning.
    QCOMPARE(text(w, "signal_rate"), QStringLiteral("Readings per second: 0"));
}

// What a screen reader reads of a figure: its accessible name (the figure's
// text, value included) and its description (the caption).
QString accessibleText(const SignalWindow& w, const char* name, QAccessible::Text kind)
{
    auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
    // QAccessible keeps ownership of the interface it returns, so nothing is deleted here.
    QAccessibleInterface* face = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    return face ? face->text(kind) : QStringLiteral("<no interface for %1>").arg(name);
}

void TestSignalWindow::figuresReachAssistiveTechnology()
{
    SignalBuffer buffer;
    FakeClock clock;
    feedTwoWindows(buffer, clock);
    SignalWindow w(buffer, clock);
    w.show();
    const std::vector<std::pair<const char*, QString>> captions{{"signal_label", "Current label"},
        {"signal_rate", "Readings per second"}, {"signal_since_connect", "Readings since Connect"},
        {"signal_failed_lines", "Failed lines"}, {"signal_standing", "Standing windows"},
        {"signal_last_reading", "Time since the last reading"}};
    for (const auto& [name, caption] : captions) {
        // The two helpers give different fallback texts, so a missing label cannot pass by
        // matching itself.
        QCOMPARE(accessibleText(w, name, QAccessible::Name), text(w, name));
        QCOMPARE(accessibleText(w, name, QAccessible::Description), caption);
    }
    // The loop only shows that name and label agree. This pins one of them to its actual figure.
    QCOMPARE(accessibleText(w, "signal_rate", QAccessible::Name),
        QStringLiteral("Readings per second: 17"));

    // The name follows the figure, and the quiet warning is read while shown.
    clock.advance(12);
    QTRY_COMPARE(accessibleText(w, "signal_last_reading", QAccessible::Name),
        QStringLiteral("No reading for 12 s"));
    QCOMPARE(accessibleText(w, "signal_rate", QAccessible::Name),
        QStringLiteral("Readings per second: 0"));
    // A new reading must also take the warning back, in the accessible name as on the label.
    buffer.add(300000, clock.epochSeconds(), nullptr);
    QTRY_COMPARE(accessibleText(w, "signal_last_reading", QAccessible::Name),
        QStringLiteral("Last reading 0 s ago"));
}

void TestSignalWindow::framesOnlyWhileShown()
{
    SignalBuffer buffer;
    FakeClock clock;
    SignalWindow w(buffer, clock);
    QVERIFY(!w.isRefreshing());
    w.show();
    QVERIFY(w.isRefreshing());
    w.hide();
    QVERIFY(!w.isRefreshing());
    // Hidden, it takes no news.
    buffer.add(1, clock.epochSeconds(), nullptr);
    // Three frames' worth of time, enough for a refresh that was still running to show the new
    // reading.
    QTest::qWait(3 * 1000 / SignalWindow::FramesPerSecond);
    QCOMPARE(text(w, "signal_since_connect"), QStringLiteral("Readings since Connect: 0"));
    w.show();
    // Showing the window again brings the figures up to date at once, with the reading that came
    // while it was hidden.
    QCOMPARE(text(w, "signal_since_connect"), QStringLiteral("Readings since Connect: 1"));
}

void TestSignalWindow::followsTheAppearance()
{
    // QTEST_MAIN has made the application object, which is a QApplication because this test uses
    // widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    Appearance appearance(*app, false);
    SignalBuffer buffer;
    FakeClock clock;
    feedTwoWindows(buffer, clock);
    SignalWindow w(buffer, clock);
    w.show();
    // Light comes twice so that the way back from dark is tested as well. The last pass also
    // leaves the application in light mode.
    for (const bool dark : {false, true, false}) {
        appearance.setMode(dark ? Appearance::Mode::Dark : Appearance::Mode::Light);
        // Lets any events that the change of palette has queued reach the window before the plot
        // is grabbed.
        QCoreApplication::processEvents();
        const QImage image = w.plot()->grab().toImage();
        // The expected colour comes from Appearance and not from the plot's own palette, which
        // would only compare the plot with itself.
        const QColor background = Appearance::palette(dark).color(QPalette::Base);
        QCOMPARE(image.pixelColor(1, 1), background);
        QCOMPARE(w.plot()->readingColor(), QColor(dark ? "lightskyblue" : "royalblue"));
        QCOMPARE(w.plot()->referenceColor(ReferenceLine::Kind::Highest),
            QColor(dark ? "salmon" : "firebrick"));
    }
}

QTEST_MAIN(TestSignalWindow)
#include "tst_signalwindow.moc"
