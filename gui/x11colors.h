#pragma once

#include <QColor>

namespace zelto {

// An X11 colour by name: "gray75", "gray30", "OrangeRed", "white", "gray"
// (X11's light grey, not the SVG mid grey), case-insensitive. The grey ramp
// "grayN"/"greyN" for N from 0 to 100 is computed as X11 defines it.
QColor x11Color(const char* name);

// A colour pair: the first applies in the light appearance, the second in the dark.
struct ColorPair {
    const char* light;
    const char* dark;
    QColor pick(bool darkAppearance) const { return x11Color(darkAppearance ? dark : light); }
};

} // namespace zelto
