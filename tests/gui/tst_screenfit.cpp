/*
 * Checks fitToArea, which fits a window into a screen's free area, with plain numbers and no real
 * window. Each row gives a wanted size, the area, the frame's margins and an optional current
 * position, then the size and optional position expected. Sizes and positions are those of the
 * window without its frame, yet the frame has to fit into the area as well.
 */
#include "gui/screenfit.h"

#include <QtTest>

using namespace zelto;

using Position = std::optional<QPoint>;
Q_DECLARE_METATYPE(Position)

namespace {

// Two pixels on each side make the framed window 4 larger both ways: 530x1010 needs 534x1014.
const QMargins Offscreen(2, 2, 2, 2);
const QMargins TitleBar(0, 30, 0, 0);

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
};

void TestScreenFit::rule_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<Position>("current");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Position>("position");

    // Empty as input: the window has no place yet. Empty as expected result: the size fits uncut
    // and no position is imposed.
    const Position none;
    QTest::newRow("large screen: Break keeps its size and the window system places it") << QSize(
        530, 1010) << QRect(0, 0, 2560, 1400) << Offscreen << none << QSize(530, 1010) << none;
    QTest::newRow("frame exactly as tall as the area: unchanged")
        << QSize(530, 1010) << QRect(0, 0, 1920, 1014) << Offscreen << none << QSize(530, 1010)
        << none;
    // 1013 - 4 leaves 1009 for the height. The framed width is 534, so the frame starts at (1920 -
    // 534) / 2 = 693 and the window 2 further in.
    QTest::newRow("one pixel short: cut by one, placed at the top, centred")
        << QSize(530, 1010) << QRect(0, 0, 1920, 1013) << Offscreen << none << QSize(530, 1009)
        << Position(QPoint(693 + 2, 2));
    QTest::newRow("1366x768: Break as tall as the screen")
        << QSize(530, 1010) << QRect(0, 0, 1366, 768) << Offscreen << none << QSize(530, 764)
        << Position(QPoint(416 + 2, 2));
    QTest::newRow("1366x768 with a 40 pixel taskbar and a title bar")
        << QSize(530, 1010) << QRect(0, 0, 1366, 728) << TitleBar << none << QSize(530, 698)
        << Position(QPoint(418, 30));
    QTest::newRow("panel at the top: placed below it")
        << QSize(530, 950) << QRect(0, 27, 1280, 693) << TitleBar << none << QSize(530, 663)
        << Position(QPoint(375, 57));
    QTest::newRow("second screen to the right")
        << QSize(530, 980) << QRect(1920, 0, 1280, 720) << Offscreen << none << QSize(530, 716)
        << Position(QPoint(1920 + 373 + 2, 2));
    QTest::newRow("narrow screen: cut in both directions")
        << QSize(530, 1010) << QRect(0, 0, 480, 640) << Offscreen << none << QSize(476, 636)
        << Position(QPoint(2, 2));
    QTest::newRow("placed and inside: stays")
        << QSize(780, 400) << QRect(0, 0, 1366, 768) << Offscreen << Position(QPoint(100, 100))
        << QSize(780, 400) << Position(QPoint(100, 100));
    // The frame's corner can be at most at 1366 - 784 = 582 and 768 - 404 = 364.
    QTest::newRow("placed over the right and lower edges: moved in")
        << QSize(780, 400) << QRect(0, 0, 1366, 768) << Offscreen << Position(QPoint(1000, 500))
        << QSize(780, 400) << Position(QPoint(582 + 2, 364 + 2));
    QTest::newRow("placed above and left of the area: moved in")
        << QSize(300, 120) << QRect(0, 30, 1280, 690) << TitleBar << Position(QPoint(-50, 10))
        << QSize(300, 120) << Position(QPoint(0, 60));
    // Cut to 764, the framed window fills the height, so y can only be 2; x has room and stays at
    // 300.
    QTest::newRow("placed and cut: at the area's edges")
        << QSize(530, 1010) << QRect(0, 0, 1366, 768) << Offscreen << Position(QPoint(300, 200))
        << QSize(530, 764) << Position(QPoint(300, 2));
}

void TestScreenFit::rule()
{
    QFETCH(QSize, wanted);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(Position, current);
    QFETCH(QSize, size);
    QFETCH(Position, position);

    const WindowPlacement placement = fitToArea(wanted, available, frame, current);
    QCOMPARE(placement.size, size);
    QCOMPARE(placement.position.has_value(), position.has_value());
    if (position)
        QCOMPARE(*placement.position, *position);
    // Tests the framed rectangle itself, independently of the numbers in the row.
    if (placement.position)
        QVERIFY(available.contains(QRect(*placement.position, placement.size).marginsAdded(frame)));
}

QTEST_APPLESS_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
