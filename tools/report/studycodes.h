#pragma once

#include "tools/report/reporttypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace zelto::report {

// The questionnaire codes a participant's rows may carry, which of them are
// saves of a Break questionnaire, and what splits a row of each.
struct QuestionnaireCodes {
    QSet<QByteArray> known;
    QSet<QByteArray> breaks;
    // The codes of the participant's study: those of the readable study
    // copies (in the order of the five roles, copy after copy), or the
    // built-in ones when there is none.
    QList<QByteArray> study;
    // Per code, the options of its choice question in every study that has
    // the code: a saved answer is one of them, or empty.
    QHash<QByteArray, QSet<QByteArray>> options;
};

// The built-in study's codes: SOR, SOD, Break, EOD, EOR; Break for breaks;
// the options of its choice questions.
QuestionnaireCodes builtInCodes();

// The codes of one study copy that the program keeps in DATA/
// (study-<hash>.json): each questionnaire's code (and its options), the
// built-in one for a questionnaire the study does not name, none for one it
// removes. Only the codes and options are read, so a copy written by another
// version of the program, with keys this one does not know, still counts.
// Adds the codes in the order of the roles to `codes`, and returns false with
// the reason (and its line, when it has one) when the file cannot be read or
// is not a study file.
bool readStudyCodes(const QString& path, QList<QByteArray>* codes, QSet<QByteArray>* breakCodes,
    QHash<QByteArray, QSet<QByteArray>>* options, Problem* problem);

// The codes for a participant whose DATA/ folders hold `studyCopies`: the
// built-in codes are always known, since a folder may hold rows from before a
// study file was used; the break codes are those of the studies when there is
// any readable copy, else Break. A copy that cannot be read adds a problem.
QuestionnaireCodes codesOfStudies(
    const QStringList& studyCopies, std::vector<std::pair<QString, Problem>>* problems);

} // namespace zelto::report
