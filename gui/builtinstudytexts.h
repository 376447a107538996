#pragma once

#include "questionnaire/study.h"

#include <QString>
#include <QStringList>

namespace zelto {

// The text as the participant reads it: a built-in text, or a research
// team's text that equals one byte for byte, in the interface's language; any
// other text of the team's as the team wrote it.
QString shown(const StudyText& text);

// The built-in texts that shown() translates, in English.
QStringList translatableBuiltInTexts();

} // namespace zelto
