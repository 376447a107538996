#pragma once

#include "questionnaire/study.h"

#include <QCoreApplication>
#include <QString>

namespace zelto {

// The box's text about a study file that cannot be used, in the interface's
// language; in English it is StudyMistake::message(), the line on standard error.
struct StudyMistakeTexts {
    static QString message(const StudyMistake& mistake)
    {
        // The place and the mistake itself stay as they are: they name the
        // file's own text.
        return QCoreApplication::translate(
            "StudyMistake", "The study file %1 cannot be used: %2. Please tell the research team.")
            .arg(mistake.path, mistake.placeAndWhat());
    }
};

} // namespace zelto
