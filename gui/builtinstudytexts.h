#pragma once

#include "questionnaire/study.h"

#include <QString>
#include <QStringList>

namespace zelto {

// The text as the participant reads it: a built-in text in the interface's
// language, a research team's own text as the team wrote it.
QString shown(const StudyText& text);

// The built-in texts that shown() translates, in English.
QStringList translatableBuiltInTexts();

} // namespace zelto
