#pragma once

#include <QByteArray>

namespace zelto {

// The decimal form of a double, as the diagnostic line and the recording file
// write it: the shortest digits that read back as the same double, positional
// for decimal exponents -4 to 15 (523412.0, 0.0001), exponent notation
// otherwise (1e-05, 1.5e+16), nan, inf and -inf for the non-finite values.
QByteArray decimalForm(double value);
// The same bytes, appended to `out` without a text of their own in between
// (the recording thread writes two of them for every row).
void appendDecimalForm(QByteArray& out, double value);

} // namespace zelto
