/*
 * Builds a report from a temporary folder with one participant and two recorded days, draws it
 * once, and compares single pixels of the picture with the rows and questionnaire saves written
 * there. initTestCase runs first and fills the bars and the image that the other slots share and
 * only read. Bar 0 is the daylight-saving day in March and bar 1 the day in May, and the pixel
 * tables rely on that order. The rounding test makes its own bars instead.
 */
#include "tools/report/report.h"
#include "tools/report/timeline.h"

#include "reportfixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace zelto::report;
using namespace reportfixture;

namespace {

// Without aboveTop the pixel lies at half the bar's height; with 6 it lies six pixels above the
// top edge, where the marks are. xAt gets no hours here, so the result fits m_image but not a
// picture drawn over chosen hours. A time that does not parse counts as midnight, so a typo in a
// table reads the wrong pixel without an error.
QPoint pixelAt(int bar, const char* wallTime, int aboveTop = -1)
{
    const QTime time = QTime::fromString(QString::fromLatin1(wallTime), QStringLiteral("HH:mm:ss"));
    const QRectF rect = TimelineLayout::barRect(bar);
    const int y = aboveTop < 0 ? int(rect.center().y()) : int(rect.top()) - aboveTop;
    return QPoint(int(TimelineLayout::xAt(time.msecsSinceStartOfDay() / 1000)), y);
}

} // namespace

// The picture drawn from a small data folder: colours where the rows say.
class TestReportTimeline : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void coloursFollowTheRows_data();
    void coloursFollowTheRows();
    void marksShowSaves_data();
    void marksShowSaves();
    void writesPngAndPdf();
    void hoursWithDataRoundOut_data();
    void hoursWithDataRoundOut();
    void chosenHoursFillTheBar_data();
    void chosenHoursFillTheBar();

private:
    QTemporaryDir m_dir;
    std::vector<TimelineBar> m_bars;
    QImage m_image;
};

// QTest runs none of the other tests when a check here fails, so they can take two bars and a
// drawn image for granted.
void TestReportTimeline::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The files below and the folder given to resolveFolders have relative names, so the temporary
    // folder must be the current one first.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(writeFile(QStringLiteral("p01/DATA/2024-05-14-0800_recording.csv"),
        rows("2024-05-14 08:00:00", "2024-05-14 09:00:00", 5, "sitting")
            + rows("2024-05-14 09:00:00", "2024-05-14 09:30:00", 5, "standing")
            + row("2024-05-14 09:30:00", "standing")
            + rows("2024-05-14 10:00:00", "2024-05-14 10:30:00", 5, "break")
            + row("2024-05-14 10:30:00", "sitting")));
    // Written second, yet this day is the earlier one and comes out as bar 0.
    QVERIFY(writeFile(QStringLiteral("p01/DATA/2024-03-31-0300_recording.csv"),
        rows("2024-03-31 03:00:00", "2024-03-31 04:00:00", 5, "sitting")
            + row("2024-03-31 04:00:00", "Recording...")));
    // marksShowSaves looks for the marks at the last time of each line, 08:05:00 and 10:33:05.
    QVERIFY(writeFile(QStringLiteral("p01/DATA/Daily_Questionnaire.csv"),
        "\"SOD,Q_SleepQ,0,,unknown,unknown,2024-05-14_08:05:00\"\r\n"
        "\"Break,Q_Recovery,1,Social         (Non-work conversation),2024-05-14_10:02:11,10:31,"
        "2024-05-14_10:33:05\"\r\n"));

    std::vector<ParticipantSource> sources;
    QVERIFY(resolveFolders({QStringLiteral("p01")}, sources, nullptr));
    ReportOptions options;
    options.zone = zone();
    m_bars = buildReport(sources, options).timelineBars();
    QCOMPARE(m_bars.size(), std::size_t{2});
    m_image = renderTimeline(m_bars, 0, m_bars.size(), QStringLiteral("test"));
    QCOMPARE(m_image.width(), TimelineLayout::Width);
    QCOMPARE(m_image.height(), TimelineLayout::height(2));
}

void TestReportTimeline::coloursFollowTheRows_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");

    const QColor white(Qt::white);
    // The axis counts wall-clock time, so the skipped hour keeps its width: 03:30 is looked up at
    // second 12600, though only 9000 seconds have passed since midnight.
    QTest::newRow("daylight-saving day: 03:30 on the wall clock sat")
        << pixelAt(0, "03:30:00") << activityColour(int(Activity::Sitting));
    QTest::newRow("daylight-saving day: the hour that did not exist is empty")
        << pixelAt(0, "02:30:00") << white;
    QTest::newRow("daylight-saving day: before the first row is empty")
        << pixelAt(0, "01:30:00") << white;
    QTest::newRow("sitting") << pixelAt(1, "08:30:00") << activityColour(int(Activity::Sitting));
    QTest::newRow("standing") << pixelAt(1, "09:15:00") << activityColour(int(Activity::Standing));
    QTest::newRow("gap left empty") << pixelAt(1, "09:45:00") << white;
    QTest::newRow("break") << pixelAt(1, "10:15:00") << activityColour(int(Activity::Break));
    QTest::newRow("after the last row is empty") << pixelAt(1, "12:30:00") << white;
}

void TestReportTimeline::coloursFollowTheRows()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    // name() gives #rrggbb, so alpha and the way each QColor stores its colour do not count, as
    // they would with QColor's own equality.
    QCOMPARE(m_image.pixelColor(pixel).name(), colour.name());
}

void TestReportTimeline::marksShowSaves_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<bool>("outlined");
    QTest::newRow("Break questionnaire: filled") << "10:33:05"
                                                 << "#000000" << true;
    // The centre of a hollow mark is as white as empty paper, so only the outlined column tells
    // this row from the one without a mark.
    QTest::newRow("other questionnaire: hollow") << "08:05:00"
                                                 << "#ffffff" << true;
    QTest::newRow("nothing saved: no mark") << "12:30:00"
                                            << "#ffffff" << false;
}

// A mark is a small triangle just above the bar, pointing at the moment.
void TestReportTimeline::marksShowSaves()
{
    QFETCH(QString, time);
    QFETCH(QString, centre);
    QFETCH(bool, outlined);
    const QPoint middle = pixelAt(1, qPrintable(time), 6);
    QCOMPARE(m_image.pixelColor(middle).name(), centre);
    int darkest = 255;
    // The middle is 6 pixels above the bar's top and the box reaches 5 down, so its lowest row is
    // still 1 above the bar and the bar's own pixels cannot pass for an outline.
    for (int dx = -6; dx <= 6; ++dx) {
        for (int dy = -5; dy <= 5; ++dy)
            darkest = std::min(darkest, m_image.pixelColor(middle + QPoint(dx, dy)).lightness());
    }
    QCOMPARE(darkest < 80, outlined);
}

void TestReportTimeline::writesPngAndPdf()
{
    QTemporaryDir out;
    // Two bars need no second picture, so a numbered one from an earlier run must be gone
    // afterwards, or it would look like part of this report.
    QVERIFY(writeFile(out.filePath(QStringLiteral("timeline-2.png")), "left by a longer report"));
    QStringList written;
    QString error;
    QVERIFY2(writeTimeline(m_bars, out.path(), QStringLiteral("test"), &written, &error),
        qPrintable(error));
    QCOMPARE(
        written, QStringList({QStringLiteral("timeline.png"), QStringLiteral("timeline.pdf")}));
    // The pictures can be equal only while both are drawn from the same bars with the same title
    // as in initTestCase.
    QCOMPARE(QImage(out.filePath(QStringLiteral("timeline.png"))), m_image);
    QFile pdf(out.filePath(QStringLiteral("timeline.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("timeline-2.png"))));
}

void TestReportTimeline::hoursWithDataRoundOut_data()
{
    QTest::addColumn<QList<int>>("minutes"); // minutes after midnight that hold a label
    QTest::addColumn<QList<int>>("marks");   // seconds after midnight of saves
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("nothing: the whole day") << QList<int>{} << QList<int>{} << 0 << 24;
    QTest::newRow("a workday") << QList<int>{8 * 60 + 5, 17 * 60 + 10} << QList<int>{} << 8 << 18;
    // A labelled minute lasts until the next one begins: 16:59 ends at 17:00, so the last hour is
    // 17 and not 18, while a label at 09:00 alone already needs the hour up to 10.
    QTest::newRow("a minute that ends on the hour")
        << QList<int>{9 * 60, 16 * 60 + 59} << QList<int>{} << 9 << 17;
    QTest::newRow("a save before the first row")
        << QList<int>{9 * 60} << QList<int>{7 * 3600 + 30 * 60} << 7 << 10;
    QTest::newRow("the last minute of the day")
        << QList<int>{23 * 60 + 59} << QList<int>{} << 23 << 24;
}

void TestReportTimeline::hoursWithDataRoundOut()
{
    QFETCH(QList<int>, minutes);
    QFETCH(QList<int>, marks);
    QFETCH(int, first);
    QFETCH(int, last);
    std::vector<TimelineBar> bars(2);
    // Labels alternate between the two bars and saves go to the second, so the expected hours come
    // out only if all bars are taken together.
    for (int i = 0; i < minutes.size(); ++i)
        bars[std::size_t(i % 2)].minutes[std::size_t(minutes[i])] = std::int8_t(Activity::Sitting);
    for (int second : marks)
        bars[1].marks.push_back({second, false});
    const TimelineHours hours = hoursWithData(bars);
    QCOMPARE(hours.first, first);
    QCOMPARE(hours.last, last);
}

void TestReportTimeline::chosenHoursFillTheBar_data()
{
    QTest::addColumn<int>("offset"); // pixels from the bar's left end
    QTest::addColumn<QColor>("colour");
    // The data's hours, 03:00 to 11:00: 180 pixels an hour.
    QTest::newRow("03:00, the left end, sat") << 2 << activityColour(int(Activity::Sitting));
    // 08:30 is five and a half hours after 03:00: 5 * 180 + 90 = 990 pixels.
    QTest::newRow("08:30 sat") << 5 * 180 + 90 << activityColour(int(Activity::Sitting));
    QTest::newRow("09:15 stood") << 6 * 180 + 45 << activityColour(int(Activity::Standing));
    QTest::newRow("09:45 empty") << 6 * 180 + 135 << QColor(Qt::white);
    QTest::newRow("10:15 on a break") << 7 * 180 + 45 << activityColour(int(Activity::Break));
    QTest::newRow("10:45 empty") << 7 * 180 + 135 << QColor(Qt::white);
}

// The picture over the hours that hold data: 03:00 (the daylight-saving
// day's first row) to 11:00 (after the save at 10:33) across the whole bar.
void TestReportTimeline::chosenHoursFillTheBar()
{
    QFETCH(int, offset);
    QFETCH(QColor, colour);
    const TimelineHours hours = hoursWithData(m_bars);
    QCOMPARE(hours.first, 3);
    QCOMPARE(hours.last, 11);
    const QImage image = renderTimeline(m_bars, 0, m_bars.size(), QStringLiteral("test"), hours);
    QCOMPARE(image.size(), m_image.size());
    // The offset also picks the day: the first 180 pixels are 03:00 to 04:00, which only the March
    // day has rows for, and larger offsets read the May day.
    const int bar = offset < 180 ? 0 : 1;
    const QRectF rect = TimelineLayout::barRect(bar);
    const QPoint pixel(int(rect.left()) + offset, int(rect.center().y()));
    QCOMPARE(image.pixelColor(pixel).name(), colour.name());
    QCOMPARE(TimelineLayout::xAt(9 * 3600 + 15 * 60, hours), rect.left() + 6 * 180 + 45);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the picture
    TestReportTimeline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reporttimeline.moc"
