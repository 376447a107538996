#pragma once

#include "questionnaire/study.h"

#include <QList>
#include <QString>

namespace zelto {

// A study text that cannot wrap and is wider than the room it is shown in:
// the participant would see it cut off.
struct TextTooWide {
    QuestionnaireRole role = QuestionnaireRole::StartOfWork;
    // As the window shows it: a built-in text in the interface's language.
    QString text;
    // Both in pixels, measured with the font the window gives the text.
    int width = 0;
    int room = 0;
};

// The study's questionnaire buttons whose texts do not fit the main window's
// buttons, which keep their size. Builds the main window to measure, so it
// needs a QApplication, and measures in the language installed.
QList<TextTooWide> buttonTextsTooWide(const Study& study);

} // namespace zelto
