#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWidget;

namespace zelto {

// Where a top-level window goes: its client size, and its client top-left
// corner, or none when the window system may place it as it likes.
struct WindowPlacement {
    QSize size;
    std::optional<QPoint> position;

    bool operator==(const WindowPlacement& other) const
    {
        return size == other.size && position == other.position;
    }
};

// The placement of a window that wants the client size `wanted` on a screen
// whose free area (without panels and taskbars) is `available`; `frame` is
// what the window system draws around the client area. A window whose frame
// fits keeps its size; otherwise each side is cut to what the area holds.
// A window at `current` (its client top-left) stays there while its frame
// lies inside the area and is moved inside otherwise. A window without a
// place stays without one while it keeps its size; a cut one is placed at
// the area's top, centred across.
WindowPlacement fitToArea(QSize wanted, const QRect& available, const QMargins& frame,
    std::optional<QPoint> current = std::nullopt);

// The screen a window of the program belongs on: that of `reference` (the
// main window) when given, else the window's own, else the primary screen.
QScreen* screenFor(const QWidget* window, const QWidget* reference = nullptr);

// Applies fitToArea to a top-level widget about to be shown, with the free
// area of screenFor(window, reference) and the window's frame (as reported,
// or a title bar's worth while the window system has not reported it yet).
void fitOnScreen(QWidget* window, QSize wanted, const QWidget* reference = nullptr);

} // namespace zelto
