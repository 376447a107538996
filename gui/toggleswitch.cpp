/*
 * Draws a checkable button as a track with a knob, using the button's own checked, enabled and
 * focus states, so no state is kept here. The size hint and the painting share the same track and
 * gap widths and must change together.
 */
#include "gui/toggleswitch.h"

#include <QPainter>
#include <QPainterPath>

namespace zelto {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ToggleSwitch::sizeHint() const
{
    // A text 60 pixels wide gives 36 + 10 + 60 + 2 = 108 pixels; the height is at least 24.
    const QFontMetrics fm(font());
    return {TrackWidth + Gap + fm.horizontalAdvance(text()) + 2,
        qMax(TrackHeight + 6, fm.height() + 6)};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const
{
    // The gap and the text react to a click too, not just the track.
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF track(1, (height() - TrackHeight) / 2.0, TrackWidth, TrackHeight);
    const qreal radius = TrackHeight / 2.0;

    QColor trackColor = isChecked() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    if (!isEnabled())
        trackColor.setAlphaF(0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, radius, radius);

    const qreal knob = TrackHeight - 6;
    // The knob is 12 wide with a margin of 3, so its left edge moves from 4 when off to 22 when
    // on.
    const qreal knobX = isChecked() ? track.right() - knob - 3 : track.left() + 3;
    p.setBrush(pal.color(QPalette::BrightText));
    p.drawEllipse(QRectF(knobX, track.top() + 3, knob, knob));

    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal.color(QPalette::Highlight), 1.5));
        p.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }

    // The pen must be set again: it is still off from the track, or holds the focus ring's colour.
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect textRect(TrackWidth + Gap, 0, width() - TrackWidth - Gap, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace zelto
