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
    static constexpr std::int8_t kEmpty = -1;

    QString participant;
    QDate date;
    // Per minute from 00:00: an Activity, or kEmpty where less than half of
    // the minute was recorded.
    std::array<std::int8_t, 24 * 60> minutes;
    std::vector<TimelineMark> marks;

    TimelineBar() { minutes.fill(kEmpty); }
};

// Where things are on the picture, in pixels of the PNG.
struct TimelineLayout {
    static constexpr int kLeft = 250;      // participant and date left of the bars
    static constexpr int kBarWidth = 1440; // one pixel per minute
    static constexpr int kRight = 30;
    static constexpr int kTop = 110; // title, legend and hour labels
    static constexpr int kBarHeight = 24;
    static constexpr int kPitch = 40; // from one bar's top to the next
    static constexpr int kBottom = 40;
    static constexpr int kWidth = kLeft + kBarWidth + kRight;
    // Bars in one PNG; more go into timeline-2.png and so on.
    static constexpr int kBarsPerImage = 200;

    static QRectF barRect(int index)
    {
        return QRectF(kLeft, kTop + index * kPitch, kBarWidth, kBarHeight);
    }
    static double xAt(int secondOfDay) { return kLeft + secondOfDay * kBarWidth / 86400.0; }
    static int height(int bars) { return kTop + bars * kPitch + kBottom; }
};

// Colours that people with any common colour-vision deficiency tell apart
// (Okabe and Ito), with different lightness so a grey print keeps them apart too.
QColor activityColour(int activity);

// Draws bars [first, first + count) in the layout's coordinates.
void paintTimeline(QPainter& painter, const std::vector<TimelineBar>& bars, std::size_t first,
    std::size_t count, const QString& title);

QImage renderTimeline(const std::vector<TimelineBar>& bars, std::size_t first, std::size_t count,
    const QString& title);

// Writes timeline.png (timeline-2.png and so on past kBarsPerImage bars) and
// timeline.pdf, landscape A4 pages, into `folder`. Returns the names written,
// or sets `error`.
bool writeTimeline(const std::vector<TimelineBar>& bars, const QString& folder,
    const QString& title, QStringList* written, QString* error);

} // namespace zelto::report
