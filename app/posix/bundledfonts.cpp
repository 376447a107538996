#include "app/bundledfonts.h"

namespace zelto {

void addBundledFonts()
{
}

} // namespace zelto
