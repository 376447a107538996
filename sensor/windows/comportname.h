#pragma once

#include <QString>

#include <optional>

namespace zelto {

// The number of a port named as Windows names them, "COM3" (any case), or
// nothing for another name. Plain code, no regular expression: the reading
// thread opens ports, and a QRegularExpression matched on a thread other
// than the UI thread leaves a thread-local JIT stack whose clean-up at the
// thread's end crashes with MinGW (its thread-local storage is gone by then).
inline std::optional<int> comPortNumber(const QString& name)
{
    if (name.size() < 4 || !name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return std::nullopt;
    int number = 0;
    for (qsizetype i = 3; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || number > 100000)
            return std::nullopt;
        number = number * 10 + (c.unicode() - '0');
    }
    return number;
}

} // namespace zelto
