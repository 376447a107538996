/*
 * Draws participants' days as horizontal bars and writes them as PNG pictures and a PDF.
 * paintTimeline does the drawing in TimelineLayout's pixels; renderTimeline hands it an image and
 * writeTimeline a scaled PDF page, so both outputs share one look. Callers pass the whole list of
 * bars with a first index and a count, which is cut to the bars that exist. The hours must lie
 * within 0 to 24 and span at least one, because they index the minutes of a bar and positions are
 * divided by their length.
 */
#include "tools/report/timeline.h"

#include <QDir>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace zelto::report {

namespace {

const QColor Grid(0xDD, 0xDD, 0xDD);
const QColor Frame(0x80, 0x80, 0x80);
const QColor Text(0x20, 0x20, 0x20);

// Sizes are in pixels, not points, so that text keeps its proportion to the layout whatever the
// resolution of the device; the PDF page has 300 dots per inch.
QFont textFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A triangle pointing down, its tip one pixel above the bar at the exact x of the moment.
QPainterPath markShape(double x, double barTop)
{
    QPainterPath triangle;
    triangle.moveTo(x, barTop - 1);
    triangle.lineTo(x - 5, barTop - 10);
    triangle.lineTo(x + 5, barTop - 10);
    triangle.closeSubpath();
    return triangle;
}

// The saved state keeps antialiasing, pen and brush from leaking into the bars and lines drawn
// afterwards.
void paintMark(QPainter& painter, double x, double barTop, bool filled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::white));
    painter.drawPath(markShape(x, barTop));
    painter.restore();
}

void paintLegend(QPainter& painter, double y)
{
    struct Entry {
        int activity; // -1: not recorded
        const char* text;
    };
    // The numbers must agree with activityColour, where 3 falls under the default colour.
    const Entry entries[] = {{0, "sitting"}, {1, "standing"}, {2, "break"},
        {3, "other (Recording..., no output)"}, {-1, "not recorded"}};
    painter.setFont(textFont(14));
    double x = TimelineLayout::Left;
    for (const Entry& entry : entries) {
        const QRectF box(x, y, 18, 14);
        if (entry.activity >= 0)
            painter.fillRect(box, activityColour(entry.activity));
        painter.setPen(Frame);
        // Relies on the painter having no brush, as a new one has; a brush set earlier would paint
        // over the colour just filled in.
        painter.drawRect(box);
        painter.setPen(Text);
        const QString text = QString::fromLatin1(entry.text);
        painter.drawText(QPointF(x + 24, y + 12), text);
        x += 24 + painter.fontMetrics().horizontalAdvance(text) + 26;
    }
    // paintMark wants the top of a bar: y + 12 puts the triangle between y + 2 and y + 11, level
    // with the boxes.
    paintMark(painter, x + 6, y + 12, true);
    painter.setPen(Text);
    const QString breakText = QStringLiteral("Break questionnaire saved");
    painter.drawText(QPointF(x + 18, y + 12), breakText);
    x += 18 + painter.fontMetrics().horizontalAdvance(breakText) + 26;
    paintMark(painter, x + 6, y + 12, false);
    painter.setPen(Text);
    painter.drawText(QPointF(x + 18, y + 12), QStringLiteral("other questionnaire saved"));
}

void paintHourLabels(QPainter& painter, double baseline, const TimelineHours& hours)
{
    painter.setFont(textFont(12));
    painter.setPen(Text);
    const QFontMetrics metrics = painter.fontMetrics();
    // Every hour while they fit; every second one over more than 12 hours.
    const int step = hours.last - hours.first > 12 ? 2 : 1;
    // With a step of 2 the last hour gets a label only when the span is even: 7 to 20 is labelled
    // 07:00 to 19:00.
    for (int hour = hours.first; hour <= hours.last; hour += step) {
        const QString text = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
        const double x
            = TimelineLayout::xAt(hour * 3600, hours) - metrics.horizontalAdvance(text) / 2.0;
        painter.drawText(QPointF(x, baseline), text);
    }
}

} // namespace

TimelineHours hoursWithData(const std::vector<TimelineBar>& bars)
{
    // The limits start the wrong way round, so that without any data the end stays below the start
    // and the default whole day is returned.
    int firstSecond = 86400;
    int endSecond = 0;
    for (const TimelineBar& bar : bars) {
        for (std::size_t m = 0; m < bar.minutes.size(); ++m) {
            if (bar.minutes[m] == TimelineBar::Empty)
                continue;
            firstSecond = std::min(firstSecond, int(m) * 60);
            endSecond = std::max(endSecond, int(m + 1) * 60);
        }
        for (const TimelineMark& mark : bar.marks) {
            firstSecond = std::min(firstSecond, mark.secondOfDay);
            // The end is exclusive. A mark at 10:00:00 (second 36000) ends at 36001, which rounds
            // up to hour 11; without the added second the range would stop at 10 and paintTimeline
            // would leave the mark out.
            endSecond = std::max(endSecond, mark.secondOfDay + 1);
        }
    }
    if (endSecond <= firstSecond)
        return {};
    // The start rounds down and the end up: a single minute 545 covers seconds 32700 to 32760 and
    // gives the hours 9 to 10.
    return {firstSecond / 3600, (endSecond + 3599) / 3600};
}

// Any number without a case gets the last colour, Empty included, so callers must test for Empty
// first.
QColor activityColour(int activity)
{
    switch (activity) {
    case 0:
        return QColor(0x00, 0x72, 0xB2); // blue: sitting
    case 1:
        return QColor(0xE6, 0x9F, 0x00); // orange: standing
    case 2:
        return QColor(0x00, 0x9E, 0x73); // bluish green: break
    default:
        return QColor(0xCC, 0x79, 0xA7); // reddish purple: other
    }
}

void paintTimeline(QPainter& painter, const std::vector<TimelineBar>& bars, std::size_t first,
    std::size_t count, const QString& title, const TimelineHours& hours)
{
    // The inner minimum keeps the unsigned subtraction from wrapping when `first` is past the end.
    // With 250 bars and a count of 200, first 200 shows 50 and first 300 shows none.
    const int shown = int(std::min(count, bars.size() - std::min(first, bars.size())));
    const int height = TimelineLayout::height(shown);
    painter.fillRect(QRectF(0, 0, TimelineLayout::Width, height), Qt::white);

    painter.setPen(Text);
    painter.setFont(textFont(18, true));
    painter.drawText(QPointF(TimelineLayout::Left, 32), title);
    paintLegend(painter, 48);

    const double plotTop = TimelineLayout::Top - 14;
    const double plotBottom = TimelineLayout::Top + shown * TimelineLayout::Pitch;
    painter.setPen(QPen(Grid, 1));
    for (int hour = hours.first; hour <= hours.last; ++hour) {
        // The half pixel puts the one-pixel line on the middle of a pixel instead of on the border
        // between two.
        const double x = TimelineLayout::xAt(hour * 3600, hours) + 0.5;
        painter.drawLine(QPointF(x, plotTop), QPointF(x, plotBottom));
    }
    paintHourLabels(painter, TimelineLayout::Top - 20, hours);
    paintHourLabels(painter, plotBottom + 16, hours);
    const std::size_t firstMinute = std::size_t(hours.first) * 60;
    const std::size_t endMinute = std::size_t(hours.last) * 60;

    for (int i = 0; i < shown; ++i) {
        const TimelineBar& bar = bars[first + std::size_t(i)];
        const QRectF rect = TimelineLayout::barRect(i);
        const double minuteWidth = rect.width() / double(endMinute - firstMinute);
        // Joins equal neighbouring minutes into one rectangle, which avoids seams where a minute
        // is not a whole number of pixels wide. Over the hours 9 to 17 a minute is 1440 / 480 = 3
        // pixels, so minutes 540 to 569 of one activity become a single rectangle 90 pixels wide.
        for (std::size_t m = firstMinute; m < endMinute;) {
            const std::int8_t activity = bar.minutes[m];
            std::size_t end = m + 1;
            while (end < endMinute && bar.minutes[end] == activity)
                ++end;
            if (activity != TimelineBar::Empty) {
                painter.fillRect(QRectF(rect.left() + double(m - firstMinute) * minuteWidth,
                                     rect.top(), double(end - m) * minuteWidth, rect.height()),
                    activityColour(activity));
            }
            m = end;
        }
        painter.setPen(QPen(Frame, 1));
        painter.setBrush(Qt::NoBrush);
        // Moved half a pixel outwards so that the frame runs around the colours and does not cover
        // the first and last minute.
        painter.drawRect(rect.adjusted(-0.5, -0.5, 0.5, 0.5));
        // Hour ticks under the bar.
        for (int hour = hours.first; hour <= hours.last; ++hour) {
            const double x = TimelineLayout::xAt(hour * 3600, hours) + 0.5;
            painter.drawLine(QPointF(x, rect.bottom() + 0.5), QPointF(x, rect.bottom() + 4.5));
        }
        for (const TimelineMark& mark : bar.marks) {
            // A mark outside the shown hours would land on the names or beyond the right edge.
            if (mark.secondOfDay >= hours.first * 3600 && mark.secondOfDay < hours.last * 3600)
                paintMark(painter, TimelineLayout::xAt(mark.secondOfDay, hours), rect.top(),
                    mark.breakQuestionnaire);
        }

        painter.setPen(Text);
        const double baseline = rect.center().y() + 5;
        painter.setFont(textFont(14, true));
        painter.drawText(QPointF(12, baseline), bar.participant);
        painter.setFont(textFont(14));
        const QString date = bar.date.toString(QStringLiteral("yyyy-MM-dd ddd"));
        const double dateWidth = painter.fontMetrics().horizontalAdvance(date);
        painter.drawText(QPointF(TimelineLayout::Left - 12 - dateWidth, baseline), date);
    }
}

QImage renderTimeline(const std::vector<TimelineBar>& bars, std::size_t first, std::size_t count,
    const QString& title, const TimelineHours& hours)
{
    // The same cut as in paintTimeline, needed here because the image must have its height before
    // it is painted; the two must stay equal.
    const int shown = int(std::min(count, bars.size() - std::min(first, bars.size())));
    QImage image(TimelineLayout::Width, TimelineLayout::height(shown), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintTimeline(painter, bars, first, count, title, hours);
    painter.end();
    return image;
}

// Stops at the first failure. `written` then still holds the names of the pictures finished before
// it.
bool writeTimeline(const std::vector<TimelineBar>& bars, const QString& folder,
    const QString& title, QStringList* written, QString* error, const TimelineHours& hours)
{
    const QDir dir(folder);
    const std::size_t perImage = TimelineLayout::BarsPerImage;
    // Rounds up, so 401 bars take 3 pictures, and an empty list still gets one picture with title
    // and legend.
    const std::size_t images = std::max<std::size_t>(1, (bars.size() + perImage - 1) / perImage);
    for (std::size_t i = 0; i < images; ++i) {
        const QString name = i == 0 ? QStringLiteral("timeline.png")
                                    : QStringLiteral("timeline-%1.png").arg(i + 1);
        // QSaveFile replaces the old picture only on commit, so a failed write leaves the previous
        // one in place.
        QSaveFile file(dir.filePath(name));
        const QImage image = renderTimeline(bars, i * perImage, perImage, title, hours);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        written->append(name);
    }
    // Pictures of an earlier, longer report would be mistaken for this one's.
    for (std::size_t i = images + 1;; ++i) {
        const QString stale = dir.filePath(QStringLiteral("timeline-%1.png").arg(i));
        // Goes upwards from the first unused number and ends at one that does not exist or cannot
        // be removed.
        if (!QFile::exists(stale) || !QFile::remove(stale))
            break;
    }

    QSaveFile pdfFile(dir.filePath(QStringLiteral("timeline.pdf")));
    if (!pdfFile.open(QIODevice::WriteOnly)) {
        *error
            = QStringLiteral("cannot write %1: %2").arg(pdfFile.fileName(), pdfFile.errorString());
        return false;
    }
    {
        // The writer lives only in this block, so that it is done with the file before the commit
        // below.
        QPdfWriter pdf(&pdfFile);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("zelto-report"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
            QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        // Fits the layout's 1720 pixels to the width of the page. The printable area is about 3270
        // by 2240 dots, a scale of 1.9, which leaves some 1178 layout pixels of height and so
        // (1178 - 110 - 40) / 40 = 25 bars a page. At least 1 is kept because a step of 0 would
        // never end the page loop.
        const double scale = double(page.width()) / TimelineLayout::Width;
        const int pageHeight = int(page.height() / scale);
        const std::size_t perPage = std::size_t(std::max(1,
            (pageHeight - TimelineLayout::Top - TimelineLayout::Bottom) / TimelineLayout::Pitch));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            *error = QStringLiteral("cannot write %1").arg(pdfFile.fileName());
            return false;
        }
        // The test for 0 gives an empty list its one page. The writer starts with a page open, so
        // a new one is asked for only from the second round on.
        for (std::size_t first = 0; first == 0 || first < bars.size(); first += perPage) {
            if (first > 0)
                pdf.newPage();
            // Without save and restore the scale would multiply from page to page.
            painter.save();
            painter.scale(scale, scale);
            paintTimeline(painter, bars, first, perPage, title, hours);
            painter.restore();
        }
        painter.end();
    }
    if (!pdfFile.commit()) {
        *error
            = QStringLiteral("cannot write %1: %2").arg(pdfFile.fileName(), pdfFile.errorString());
        return false;
    }
    written->append(QStringLiteral("timeline.pdf"));
    return true;
}

} // namespace zelto::report
