#include "gui/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zelto {

namespace {

// A frame the window system has not reported yet (it does so only once the
// window is mapped) is taken to be a common title bar and a thin border, so
// that a cut window's lower edge is not pushed below the area.
const QMargins AssumedFrame(4, 32, 4, 4);

// `low` for a span that is longer than the room between low and high.
int clampStart(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

WindowPlacement fitToArea(
    QSize wanted, const QRect& available, const QMargins& frame, std::optional<QPoint> current)
{
    const int roomWidth = available.width() - frame.left() - frame.right();
    const int roomHeight = available.height() - frame.top() - frame.bottom();
    const QSize size(std::max(1, std::min(wanted.width(), roomWidth)),
        std::max(1, std::min(wanted.height(), roomHeight)));
    const QSize framed = size.grownBy(frame);

    WindowPlacement placement{size, std::nullopt};
    if (current) {
        const QPoint frameTopLeft = *current - QPoint(frame.left(), frame.top());
        if (available.contains(QRect(frameTopLeft, framed))) {
            placement.position = current;
            return placement;
        }
        const int x = clampStart(frameTopLeft.x(), framed.width(), available.left(),
            available.left() + available.width());
        const int y = clampStart(frameTopLeft.y(), framed.height(), available.top(),
            available.top() + available.height());
        placement.position = QPoint(x + frame.left(), y + frame.top());
        return placement;
    }
    if (size == wanted)
        return placement;
    const int x = available.left() + (available.width() - framed.width()) / 2;
    placement.position = QPoint(x + frame.left(), available.top() + frame.top());
    return placement;
}

QScreen* screenFor(const QWidget* window, const QWidget* reference)
{
    if (reference && reference->screen())
        return reference->screen();
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

void fitOnScreen(QWidget* window, QSize wanted, const QWidget* reference)
{
    const QScreen* screen = screenFor(window, reference);
    if (!screen)
        return;
    QMargins frame;
    if (const QWindow* handle = window->windowHandle())
        frame = handle->frameMargins();
    if (frame.isNull())
        frame = AssumedFrame;
    std::optional<QPoint> current;
    if (window->testAttribute(Qt::WA_Moved))
        current = window->geometry().topLeft();
    const WindowPlacement placement
        = fitToArea(wanted, screen->availableGeometry(), frame, current);
    if (placement.position)
        window->setGeometry(QRect(*placement.position, placement.size));
    else
        window->resize(placement.size);
}

} // namespace zelto
