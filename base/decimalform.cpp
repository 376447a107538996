/*
 * Turns a double into text by taking the shortest round-trip digits from std::to_chars and placing
 * the decimal point itself. Sign, digits and exponent are separated first, then put together in
 * positional or exponent notation.
 */
#include "base/decimalform.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zelto {

QByteArray decimalForm(double value)
{
    if (std::isnan(value))
        return QByteArrayLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QByteArrayLiteral("-inf") : QByteArrayLiteral("inf");

    // Shortest round-trip digits in scientific form, e.g. "-5.23412e+05".
    char sci[32] = {}; // to_chars writes no terminator; atoi below relies on one
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char* p = sci;
    // The sign is taken from the text, not by comparing with zero, so negative zero comes out as
    // "-0.0".
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* ePos = static_cast<const char*>(std::memchr(p, 'e', res.ptr - p));
    QByteArray digits;
    for (const char* q = p; q < ePos; ++q) {
        if (*q != '.')
            digits.append(*q);
    }
    const int exponent = std::atoi(ePos + 1);

    QByteArray out;
    if (negative)
        out.append('-');
    if (exponent >= -4 && exponent <= 15) {
        // 523412 has exponent 5, so pointAt is 6, equal to its digit count, and gives "523412.0".
        // For 0.0001, pointAt is -3: three zeros go between "0." and "1". For 12.5, pointAt 2
        // splits "125" into "12.5".
        const int pointAt = exponent + 1; // digits before the decimal point
        if (pointAt <= 0) {
            out.append("0.");
            out.append(QByteArray(-pointAt, '0'));
            out.append(digits);
        } else if (pointAt >= digits.size()) {
            out.append(digits);
            out.append(QByteArray(pointAt - digits.size(), '0'));
            out.append(".0");
        } else {
            out.append(digits.left(pointAt));
            out.append('.');
            out.append(digits.mid(pointAt));
        }
    } else {
        out.append(digits.at(0));
        if (digits.size() > 1) {
            out.append('.');
            out.append(digits.mid(1));
        }
        out.append('e');
        out.append(exponent < 0 ? '-' : '+');
        // The exponent has at least two digits, as in "1e-05".
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            out.append('0');
        out.append(QByteArray::number(magnitude));
    }
    return out;
}

} // namespace zelto
