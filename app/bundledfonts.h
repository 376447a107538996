#pragma once

namespace zelto {

// Makes the fonts the windows use available where the system lacks them:
// on Windows the program's own fonts/ folder beside it; on Linux the
// package depends on the system's Roboto instead, and nothing is added.
// Call once the application object exists, before the first window.
void addBundledFonts();

} // namespace zelto
