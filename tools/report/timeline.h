#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace zelto::report {

// A questionnaire save on a timeline bar.
struct TimelineMark {
    int secondOfDay = 0;
    bool breakQuestionnaire = false;
};

// One participant's day: what each minute of the local clock mostly was.
struct TimelineBar {
    static constexpr std::int8_t Empty = -1;

    QString participant;
    QDate date;
    // Per minute from 00:00: an Activity, or Empty where less than half of
    // the minute was recorded.
    std::array<std::int8_t, 24 * 60> minutes;
    std::vector<TimelineMark> marks;

    TimelineBar() { minutes.fill(Empty); }
};

// The hours of the wall clock that the bars show: [first, last), whole hours.
struct TimelineHours {
    int first = 0;
    int last = 24;

    int seconds() const { return (last - first) * 3600; }
    bool operator==(const TimelineHours& o) const { return first == o.first && last == o.last; }
};

// The hours that hold any recorded minute or mark of `bars`, rounded out to
// whole hours; the whole day when there is none.
TimelineHours hoursWithData(const std::vector<TimelineBar>& bars);

// Where things are on the picture, in pixels of the PNG.
struct TimelineLayout {
    static constexpr int Left = 250;      // participant and date left of the bars
    static constexpr int BarWidth = 1440; // one pixel per minute
    static constexpr int Right = 30;
    static constexpr int Top = 110; // title, legend and hour labels
    static constexpr int BarHeight = 24;
    static constexpr int Pitch = 40; // from one bar's top to the next
    static constexpr int Bottom = 40;
    static constexpr int Width = Left + BarWidth + Right;
    // Bars in one PNG; more go into timeline-2.png and so on.
    static constexpr int BarsPerImage = 200;

    static QRectF barRect(int index)
    {
        return QRectF(Left, Top + index * Pitch, BarWidth, BarHeight);
    }
    static double xAt(int secondOfDay) { return Left + secondOfDay * BarWidth / 86400.0; }
    // The same when the bars show only `hours`.
    static double xAt(int secondOfDay, const TimelineHours& hours)
    {
        return Left + (secondOfDay - hours.first * 3600) * double(BarWidth) / hours.seconds();
    }
    static int height(int bars) { return Top + bars * Pitch + Bottom; }
};

// Colours that people with any common colour-vision deficiency tell apart
// (Okabe and Ito), with different lightness so a grey print keeps them apart too.
QColor activityColour(int activity);

// Draws bars [first, first + count) in the layout's coordinates, over `hours`.
void paintTimeline(QPainter& painter, const std::vector<TimelineBar>& bars, std::size_t first,
    std::size_t count, const QString& title, const TimelineHours& hours = {});

QImage renderTimeline(const std::vector<TimelineBar>& bars, std::size_t first, std::size_t count,
    const QString& title, const TimelineHours& hours = {});

// Writes timeline.png (timeline-2.png and so on past BarsPerImage bars) and
// timeline.pdf, landscape A4 pages, into `folder`. Returns the names written,
// or sets `error`.
bool writeTimeline(const std::vector<TimelineBar>& bars, const QString& folder,
    const QString& title, QStringList* written, QString* error, const TimelineHours& hours = {});

} // namespace zelto::report
