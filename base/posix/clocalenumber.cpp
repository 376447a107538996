#include "base/clocalenumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace zelto {

double strtodInCLocale(const char* text, char** end)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, cLocale);
}

} // namespace zelto
