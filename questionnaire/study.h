#pragma once

#include "questionnaire/definition.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zelto {

// A text the participant reads, and where it came from: translations replace
// only the built-in texts and a team's copies of them, never a research
// team's own words (gui/builtinstudytexts.h).
struct StudyText {
    QString text;
    bool builtIn = true;
};

// One questionnaire of a study and the text of the main window's button that opens it.
struct StudyQuestionnaire {
    QuestionnaireDefinition definition;
    StudyText button;
    // Kept from the built-in study: the study file does not name its role.
    bool builtIn = true;
};

// A daily yes/no question that may open a questionnaire.
struct StudyReminder {
    // Local time of day, "HH:MM:SS".
    QString time;
    StudyText question;
    QuestionnaireRole opens = QuestionnaireRole::StartOfWork;
    // Which answer opens the questionnaire: Yes when true, No when false.
    bool opensOnYes = true;
    // Not asked when the questionnaire file already holds a save of the
    // questionnaire's code from today (the local date of its entry time).
    bool skipIfSavedToday = false;
    // "HH:MM:SS", not before `time`: a time passed before the start, or
    // while the program did not run, is still asked once up to then, unless
    // the prompt log shows it asked today. Empty: not asked late at start.
    QString lateUntil;
};

// What a research team's study file decides, filled up with the built-in
// study where the file is silent.
struct Study {
    // The study's name; empty when the file gives none.
    QString name;
    // The interface's language, one of languagesAvailable().
    QString language = QStringLiteral("en");
    // In the order of AllQuestionnaireRoles; empty where the study removes the
    // questionnaire (its button is hidden and nothing opens it).
    std::array<std::optional<StudyQuestionnaire>, QuestionnaireRoleCount> questionnaires;
    // The question after a detected break. Nothing is asked when the study
    // removes the break questionnaire.
    StudyText breakQuestion;
    // In the file's order.
    QList<StudyReminder> reminders;
    // The cushion's port, which the program connects to at start by itself:
    // a port name as the port list shows it ("ttyUSB0", "COM3"), a device
    // path, or "auto" (the one USB serial adapter). Empty: the participant
    // connects by hand.
    QString port;
    // The study file that was read, and its bytes exactly as read; both empty
    // for the built-in study.
    QString filePath;
    QByteArray fileBytes;

    bool fromFile() const { return !filePath.isEmpty(); }
    // Null when the study removes the questionnaire of that role.
    const StudyQuestionnaire* questionnaire(QuestionnaireRole role) const;
};

// Why a study file cannot be used.
struct StudyMistake {
    QString path;
    // 0 when the mistake has no place in the text (the file could not be read).
    int line = 0;
    int column = 0;
    QString what;

    // "line L, column C: WHAT", or WHAT alone when the mistake has no place,
    // in the interface's language; gui/studymistaketexts.h puts it into the
    // sentence the participant sees. WHAT is in the language the checker ran
    // in: English before any translator is installed.
    QString placeAndWhat() const;
    // The same with the place in English, for standard error and the team.
    QString englishPlaceAndWhat() const;
};

// The language a study file names, when it names an available one in valid
// JSON, else "en": the language of the message about the file's mistake.
QString languageNamedIn(const QByteArray& bytes);

struct StudyLoad {
    // Valid when there is no mistake.
    Study study;
    std::optional<StudyMistake> mistake;
    bool ok() const { return !mistake.has_value(); }
};

// The values "language" accepts.
QStringList languagesAvailable();

} // namespace zelto
