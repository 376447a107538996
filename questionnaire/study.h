#pragma once

#include "questionnaire/catalogue.h"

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

// The study that runs without a study file: docs/study-example.json, compiled in.
const Study& builtInStudy();

// The values "language" accepts.
QStringList languagesAvailable();

// Checks a study file's bytes and fills what it leaves out from the built-in
// study. `path` names the file in a mistake and in the loaded study.
StudyLoad readStudy(const QString& path, const QByteArray& bytes);

// Reads the file at `path` and checks it; a file that cannot be read is a mistake too.
StudyLoad loadStudyFile(const QString& path);

// Where the program looks for a study file, in order: study.json in the
// working directory, the user's (studyplaces::userFile), then `computerFile`
// (studyplaces::computerFile unless a test names another).
QStringList studyFileCandidates(const QString& computerFile = {});

// The first candidate that exists as anything, even a folder or a broken link,
// so that a file put in place is never passed over in silence. Empty when none exists.
QString findStudyFile(const QStringList& candidates);

// The study the program runs: the first study file found, or the built-in
// study when there is none.
StudyLoad loadStudy(const QStringList& candidates = studyFileCandidates());

// "study-<first 12 hex digits of the SHA-256 of bytes>.json"
QString studyCopyName(const QByteArray& bytes);

// Keeps the data's provenance: copies a study file's bytes into
// `dataFolder`/studyCopyName(bytes), all or nothing, unless that file exists
// already. Writes nothing for the built-in study. Returns false and sets
// `error` (path and reason) when the copy could not be made; sets `copyPath`
// to the copy's path when there is one.
bool keepStudyCopy(const Study& study, const QString& dataFolder, QString* copyPath = nullptr,
    QString* error = nullptr);

} // namespace zelto
