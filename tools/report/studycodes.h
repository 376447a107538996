#pragma once

#include "tools/report/reporttypes.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace zelto::report {

// The questionnaire codes a participant's rows may carry, and which of them
// are saves of a Break questionnaire.
struct QuestionnaireCodes {
    QSet<QByteArray> known;
    QSet<QByteArray> breaks;
};

// The built-in study's codes: SOR, SOD, Break, EOD, EOR; Break for breaks.
QuestionnaireCodes builtInCodes();

// The codes of one study copy that the program keeps in DATA/
// (study-<hash>.json): each questionnaire's code, the built-in one for a
// questionnaire the study does not name, none for one it removes. Only the
// codes are read, so a copy written by another version of the program, with
// keys this one does not know, still counts. Returns false with the reason
// (and its line, when it has one) when the file cannot be read or is not a
// study file.
bool readStudyCodes(
    const QString& path, QSet<QByteArray>* codes, QSet<QByteArray>* breakCodes, Problem* problem);

// The codes for a participant whose DATA/ folders hold `studyCopies`: the
// built-in codes are always known, since a folder may hold rows from before a
// study file was used; the break codes are those of the studies when there is
// any readable copy, else Break. A copy that cannot be read adds a problem.
QuestionnaireCodes codesOfStudies(
    const QStringList& studyCopies, std::vector<std::pair<QString, Problem>>* problems);

} // namespace zelto::report
