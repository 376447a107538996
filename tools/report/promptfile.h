#pragma once

#include "tools/report/reporttypes.h"
#include "tools/report/studycodes.h"

#include <QString>

#include <map>
#include <vector>

namespace zelto::report {

// What DATA/Prompts.csv holds: the program's yes/no prompts. Its first row is
// the header "shown,prompt,answer,answered"; every other row, in the data
// files' row encoding, is one prompt: when it was shown ("%Y-%m-%d_%H:%M:%S",
// local time), "break" for the break question or the code of the
// questionnaire a reminder opens, the answer (Yes, No, Skipped: not shown,
// Open: not answered yet) and when it was answered (empty while open).
struct PromptScan {
    QString path;
    // Julian day of `shown` -> the prompt counts of DayStats (and promptRows).
    std::map<qint64, DayStats> days;
    std::vector<Problem> problems;
    std::int64_t unlistedProblems = 0;
    QString error;
};

PromptScan scanPromptFile(const QString& path, const QuestionnaireCodes& codes);

} // namespace zelto::report
