#include "gui/x11colors.h"

#include <QByteArray>
#include <cmath>

namespace zelto {

QColor x11Color(const char* name)
{
    const QByteArray n = QByteArray(name).toLower();
    if (n == "gray" || n == "grey")
        return QColor(190, 190, 190);
    for (const char* prefix : {"gray", "grey"}) {
        if (n.startsWith(prefix) && n.size() > 4) {
            bool ok = false;
            const int level = n.mid(4).toInt(&ok);
            if (ok && level >= 0 && level <= 100) {
                const int v = static_cast<int>(std::lround(level * 255.0 / 100.0));
                return QColor(v, v, v);
            }
        }
    }
    // The remaining X11 names used here are also SVG names ("orangered", "white").
    return QColor(QString::fromLatin1(n));
}

} // namespace zelto
