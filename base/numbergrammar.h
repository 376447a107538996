#pragma once

#include <QByteArrayView>

namespace zelto {

// Whether a number may begin with a plus sign: the cushion may send "+5",
// while the data files never hold one.
enum class LeadingPlus { Refused, Accepted };

// The grammar of a decimal number in a device line and in the data files: an
// optional sign, digits with at most one decimal point (at least one digit),
// and an optional exponent (e or E, an optional sign, at least one digit).
// Nothing else: no white space, no "inf" or "nan", no hexadecimal form.
bool isDecimalNumber(QByteArrayView text, LeadingPlus leadingPlus);

} // namespace zelto
