/*
 * Draws the live signal window: six text figures in a grid above a plot of readings, window means
 * and reference lines. The window owns one SignalView and the plot refers to it, so figures and
 * plot show the same state. A timer that runs only between show and hide calls refresh, which
 * updates the view first, then sets the texts and schedules a repaint. Painting only reads the
 * view and picks its colours from the current palette.
 */
#include "gui/signalwindow.h"

#include "gui/signalwindowtexts.h"

#include "gui/screenfit.h"
#include "gui/x11colors.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zelto {

namespace {

constexpr ColorPair readingColors{"RoyalBlue", "LightSkyBlue"};
constexpr ColorPair meanColors{"chocolate", "orange"};
constexpr ColorPair highestColors{"firebrick", "salmon"};
constexpr ColorPair lowestColors{"ForestGreen", "PaleGreen"};
constexpr ColorPair bandColors{"DarkViolet", "plum"};
constexpr ColorPair quietColors{"OrangeRed", "salmon"};

// Room around the data for the lines' texts and the time marks.
constexpr int MarginLeft = 8;
constexpr int MarginRight = 8;
constexpr int MarginTop = 8;
// Larger than the other margins because the time marks are written in this strip, below the data.
constexpr int MarginBottom = 22;

} // namespace

// Keeps only a reference to the view, which must therefore stay alive for as long as the plot can
// paint.
SignalPlot::SignalPlot(const SignalView& view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("signal_plot"));
    setAccessibleName(SignalWindowTexts::plotCaption());
    setMinimumSize(240, 160);
    // Qt then skips erasing the background, so paintEvent must fill the whole widget itself before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect SignalPlot::dataArea() const
{
    // At the minimum size of 240 by 160 this leaves 224 by 130 pixels, starting at (8, 8).
    return rect().adjusted(MarginLeft, MarginTop, -MarginRight, -MarginBottom);
}

bool SignalPlot::isDark() const
{
    return palette().color(QPalette::Window).lightness() < 128;
}

QColor SignalPlot::readingColor() const
{
    return readingColors.pick(isDark());
}

QColor SignalPlot::meanColor() const
{
    return meanColors.pick(isDark());
}

QColor SignalPlot::referenceColor(ReferenceLine::Kind kind) const
{
    switch (kind) {
    case ReferenceLine::Kind::Highest:
        return highestColors.pick(isDark());
    case ReferenceLine::Kind::Lowest:
        return lowestColors.pick(isDark());
    // Leaves the switch for the band colour below it.
    case ReferenceLine::Kind::StandingBandEdge:
        break;
    }
    return bandColors.pick(isDark());
}

void SignalPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect area = dataArea();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const double top = area.top();
    const double bottom = area.bottom();
    const auto y = [&](double value) { return m_view.yFor(value, top, bottom); };

    // The readings: one vertical stroke per pixel column, from its lowest to
    // its highest reading, so a lone spike keeps its pixel.
    painter.setPen(QPen(readingColor(), 1));
    const std::vector<ColumnRange> columns = m_view.columns(area.width());
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const ColumnRange& c = columns[static_cast<std::size_t>(i)];
        // A column without readings stays blank, so a pause in the signal shows as a gap.
        if (c.count == 0)
            continue;
        const int x = area.left() + i;
        painter.drawLine(QPointF(x + 0.5, y(c.high)), QPointF(x + 0.5, y(c.low)));
    }

    // Each closed window's mean, as steps over the windows' times.
    QPolygonF steps;
    const double left = area.left();
    // QRect::right() is the last pixel inside the area, one less than left plus width, so 1 is
    // added to get the outer edge: with left 8 and width 224, right() is 231 and the edge 232.
    const double right = area.right() + 1;
    for (const ClosedWindow& w : m_view.windows()) {
        // A window that lies partly outside the plotted time is cut at the edge. std::clamp needs
        // left <= right, which the early return for an empty area ensures.
        const double from = std::clamp(m_view.xFor(w.start, left, right), left, right);
        const double to = std::clamp(m_view.xFor(w.end, left, right), left, right);
        // Two points at the same height make the flat part of a step; the polyline joins it to the
        // next window's mean.
        steps << QPointF(from, y(w.mean)) << QPointF(to, y(w.mean));
    }
    painter.setPen(QPen(meanColor(), 1.5));
    painter.drawPolyline(steps);

    // The classifier's reference lines with their values.
    const QFontMetrics metrics = painter.fontMetrics();
    for (const ReferenceLine& line : m_view.referenceLines()) {
        const QString text = SignalWindowTexts::referenceLine(line);
        const QColor colour = referenceColor(line.kind);
        const int ly = static_cast<int>(std::lround(y(line.value)));
        painter.setPen(QPen(colour, 1, Qt::DashLine));
        painter.drawLine(area.left(), ly, area.right(), ly);
        // The text stands above its line unless its top would leave the data area; then it goes
        // below. With area top 8, ascent 12 and descent 3, a line at 26 has its baseline at 20,
        // just fitting, while a line at 20 moves it down to 34.
        const int textY = ly - 3 - metrics.descent() < area.top() + metrics.ascent()
            ? ly + metrics.ascent() + 2
            : ly - 3 - metrics.descent();
        // On a patch of the background, so the readings never hide the value.
        QColor patch = palette().color(QPalette::Base);
        patch.setAlpha(210);
        const QRect box(area.left() + 2, textY - metrics.ascent() - 1,
            metrics.horizontalAdvance(text) + 4, metrics.height() + 1);
        painter.fillRect(box, patch);
        painter.setPen(colour);
        painter.drawText(area.left() + 4, textY, text);
    }

    // The time marks under the data.
    painter.setPen(palette().color(QPalette::Text));
    const int textY = rect().bottom() - metrics.descent() - 2;
    painter.drawText(area.left(), textY, SignalWindowTexts::twoMinutesAgo());
    const QString now = SignalWindowTexts::now();
    painter.drawText(area.right() - metrics.horizontalAdvance(now), textY, now);
    painter.setPen(palette().color(QPalette::Mid));
    // drawRect outlines one pixel beyond the rectangle's width and height, hence the -1 before the
    // margins are added. The frame then runs just outside the data: for columns 8 to 231 it is
    // drawn at 7 and 232.
    painter.drawRect(area.adjusted(0, 0, -1, -1).marginsAdded(QMargins(1, 1, 1, 1)));
}

SignalWindow::SignalWindow(
    const SignalBuffer& buffer, const Clock& clock, QWidget* parent, const QWidget* reference)
    : QWidget(parent, Qt::Window)
    , m_view(buffer, clock)
    , m_reference(reference)
{
    setObjectName(QStringLiteral("signal_window"));
    setWindowTitle(SignalWindowTexts::title());
    resize(Width, Height);

    auto* layout = new QVBoxLayout(this);
    m_figures = new QGridLayout;
    m_figures->setHorizontalSpacing(24);
    layout->addLayout(m_figures);
    // The order of these calls sets each figure's place in the grid. m_figures must already exist,
    // as addFigure adds to it.
    m_label = addFigure("signal_label", SignalWindowTexts::labelCaption());
    m_rate = addFigure("signal_rate", SignalWindowTexts::rateCaption());
    m_sinceConnect = addFigure("signal_since_connect", SignalWindowTexts::sinceConnectCaption());
    m_failedLines = addFigure("signal_failed_lines", SignalWindowTexts::failedLinesCaption());
    m_standing = addFigure("signal_standing", SignalWindowTexts::standingCaption());
    m_lastReading = addFigure("signal_last_reading", SignalWindowTexts::lastReadingCaption());
    m_plot = new SignalPlot(m_view, this);
    layout->addWidget(m_plot, 1);

    m_frames = new QTimer(this);
    // 1000 / 20 gives a tick every 50 ms. The timer is not started here but in showEvent.
    m_frames->setInterval(1000 / FramesPerSecond);
    connect(m_frames, &QTimer::timeout, this, &SignalWindow::refresh);
    refresh();
}

// A figure's caption is its accessible description; its accessible name is
// its whole text, value included (showFigure), so that assistive technology
// reads the number, and hears of each change.
QLabel* SignalWindow::addFigure(const char* objectName, const QString& caption)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAccessibleDescription(caption);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Fills rows of three from the left: the fifth figure, with the count at 4, lands in row 1,
    // column 1.
    m_figures->addWidget(label, m_figureCount / 3, m_figureCount % 3);
    ++m_figureCount;
    return label;
}

void SignalWindow::refresh()
{
    // Must come first: the figures read below and the plot's next painting both take their data
    // from the updated view.
    m_view.update();
    const SignalFigures& f = m_view.figures();
    showFigure(m_label, SignalWindowTexts::label(f));
    showFigure(m_rate, SignalWindowTexts::rate(f));
    showFigure(m_sinceConnect, SignalWindowTexts::sinceConnect(f));
    showFigure(m_failedLines, SignalWindowTexts::failedLines(f));
    showFigure(m_standing, SignalWindowTexts::standing(f));
    showFigure(m_lastReading, SignalWindowTexts::lastReading(f));
    colourLastReading();
    m_plot->update();
}

void SignalWindow::showFigure(QLabel* figure, const QString& text)
{
    // Refresh comes here for each figure on every tick; returning early keeps an unchanged text
    // from being announced again.
    if (figure->text() == text)
        return;
    figure->setText(text);
    // Sends the name's change to assistive technology.
    figure->setAccessibleName(text);
}

void SignalWindow::colourLastReading()
{
    // Starts from the window's own palette each time, so the warning colour disappears once the
    // signal is no longer quiet.
    QPalette p = palette();
    if (m_view.figures().quiet) {
        const bool dark = p.color(QPalette::Window).lightness() < 128;
        p.setColor(QPalette::WindowText, quietColors.pick(dark));
    }
    m_lastReading->setPalette(p);
}

bool SignalWindow::isRefreshing() const
{
    return m_frames->isActive();
}

void SignalWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window; the window then keeps its place and size.
    if (!event->spontaneous())
        fitOnScreen(this, size(), m_reference);
    // The timer stood still while the window was hidden, so the figures are brought up to date
    // without waiting for the first tick.
    refresh();
    m_frames->start();
}

void SignalWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_frames->stop();
}

void SignalWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The appearance switch sets a new palette: the plot and the warning follow.
    if (event->type() == QEvent::PaletteChange) {
        // The label carries a palette of its own, made from the window's earlier one, so it has to
        // be built again.
        colourLastReading();
        m_plot->update();
    }
}

} // namespace zelto
