/*
 * Parses numbers with a point as decimal separator, whatever locale the process uses.
 */
#include "base/clocalenumber.h"

#include <cstdlib>
#include <locale.h>

namespace zelto {

double strtodInCLocale(const char* text, char** end)
{
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return _strtod_l(text, end, cLocale);
}

} // namespace zelto
