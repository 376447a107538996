#pragma once

#include "tools/report/reporttypes.h"
#include "tools/report/studycodes.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

namespace zelto::report {

// One saved questionnaire: the rows of one save share their type and entry time.
struct QuestionnaireSave {
    QString type; // a known code: "SOR", "SOD", "Break", "EOD", "EOR" or a study's own
    QDate date;   // local date of the entry time
    int secondOfDay = 0;
    bool breakSave = false; // the code is a Break questionnaire's

    bool isBreak() const { return breakSave; }
};

// What Daily_Questionnaire.csv holds.
struct QuestionnaireScan {
    QString path;
    std::vector<QuestionnaireSave> saves;        // each save once, in file order
    std::map<qint64, std::int64_t> badRowsByDay; // Julian day -> bad rows
    std::int64_t badRowsWithoutDay = 0;
    std::vector<Problem> problems;
    std::int64_t unlistedProblems = 0;
    QString error;
};

// Reads the questionnaire file. Each row is one quoted field holding seven
// values joined by commas: type, key, slider value, answer, break start,
// break end, entry time. The answer and the typed break times may hold commas
// themselves, so the type, key and value are taken from the front and the
// entry time from the back. A row whose type is not among the known codes is
// a bad row.
QuestionnaireScan scanQuestionnaireFile(
    const QString& path, const QuestionnaireCodes& codes = builtInCodes());

// "2024-05-14_10:33:05" as a local date and second of the day.
bool parseEntryTime(const QByteArray& text, QDate& date, int& secondOfDay);

} // namespace zelto::report
