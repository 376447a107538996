#pragma once

#include "questionnaire/study.h"

#include <QCoreApplication>
#include <QString>

namespace zelto {

// The sentence about a study file that cannot be used: in English on
// standard error and from --check-study, in the interface's language in the
// box. The mistake itself is in the language the file was checked in; the
// file's own keys, values and texts stay as they are written.
struct StudyMistakeTexts {
    static QString englishMessage(const StudyMistake& mistake)
    {
        return QString::fromUtf8(Sentence).arg(mistake.path, mistake.englishPlaceAndWhat());
    }
    // For the research team itself (--check-study): the sentence without
    // the request to tell the team.
    static QString teamMessage(const StudyMistake& mistake)
    {
        return QStringLiteral("The study file %1 cannot be used: %2.")
            .arg(mistake.path, mistake.englishPlaceAndWhat());
    }
    static QString message(const StudyMistake& mistake)
    {
        return QCoreApplication::translate("StudyMistake", Sentence)
            .arg(mistake.path, mistake.placeAndWhat());
    }

private:
    static constexpr const char* Sentence = QT_TRANSLATE_NOOP(
        "StudyMistake", "The study file %1 cannot be used: %2. Please tell the research team.");
};

} // namespace zelto
