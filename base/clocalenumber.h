#pragma once

namespace zelto {

// The C library's strtod in the "C" locale, whatever the process's locale
// (the participant's may use a decimal comma): reads a number from the
// terminated `text` and sets `end` after what it read.
double strtodInCLocale(const char* text, char** end);

} // namespace zelto
