#pragma once

#include "tools/report/daycalendar.h"
#include "tools/report/questionnairefile.h"
#include "tools/report/recordingscan.h"
#include "tools/report/reporttypes.h"
#include "tools/report/timeline.h"

#include <QByteArray>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <vector>

namespace zelto::report {

struct ReportOptions {
    ScanRules rules;
    QTimeZone zone = QTimeZone::systemTimeZone();
    int threads = 0; // 0: one per core the process may run on
    // Also what the measures need beyond the daily sums: the prompt file's
    // counts, and each questionnaire row split for answersCsv (the rows that
    // cannot be split listed in problems).
    bool measures = false;
    // Called on the calling thread about four times a second while files are read.
    std::function<void(std::int64_t bytesRead, std::int64_t bytesTotal)> progress;
};

// The data folders of one participant.
struct ParticipantSource {
    QString name;
    QStringList dataFolders;
};

// Finds the data folder of each FOLDER argument: FOLDER itself when it is
// called DATA (the participant is the parent's name), FOLDER/DATA when that
// exists, else FOLDER. Arguments that name one participant twice are merged.
// Returns false and lists the arguments that are not folders in `errors`.
bool resolveFolders(
    const QStringList& folders, std::vector<ParticipantSource>& sources, QStringList* errors);

struct ReportDay {
    LocalDay day;
    DayStats stats;
    TimelineBar bar;
    QList<QByteArray> savedCodes; // the codes of the day's saves, each once
};

struct ParticipantReport {
    QString name;
    std::vector<ReportDay> days;    // days with data, in order
    QList<QByteArray> studyCodes;   // the questionnaire codes of the participant's study
    bool hasPrompts = false;        // a prompt file was found (with `measures`)
    std::vector<AnswerRow> answers; // questionnaire rows in file order (with `measures`)
};

struct FileProblems {
    QString file;
    std::vector<Problem> problems;
    std::int64_t unlisted = 0;
};

struct Report {
    std::vector<ParticipantReport> participants;
    std::vector<FileProblems> problems; // per file, in order of participants and files
    QStringList warnings;               // folders and files that could not be read
    std::int64_t bytesRead = 0;

    bool hasData() const;
    std::int64_t problemCount() const;
    std::vector<TimelineBar> timelineBars() const;
};

// Reads every participant's files, one worker per file across the cores
// that the process may run on, and
// joins them in time order per participant.
Report buildReport(const std::vector<ParticipantSource>& sources, const ReportOptions& options);

// daily.csv, with its header row.
QByteArray dailyCsv(const Report& report);
// Whether a day reaches `minHours` recorded: a valid day.
bool isValidDay(const DayStats& stats, double minHours);
// daily.csv with the measures' columns after those of dailyCsv.
QByteArray dailyMeasuresCsv(const Report& report, double minHours);
// summary.csv: one row per participant, means over the valid days.
QByteArray summaryCsv(const Report& report, double minHours);
// answers.csv: one row per questionnaire row that could be split (a report
// built with `measures`).
QByteArray answersCsv(const Report& report);
// problems.csv, with its header row.
QByteArray problemsCsv(const Report& report);
// The short table per participant and the valid-day line, for standard output.
QString summaryText(const Report& report, double minHours);

// Seconds with one decimal, rounded half up: 12.35 s gives "12.4".
QByteArray secondsField(Nanos length);
// numerator / denominator (both at least 0, denominator above 0) with
// `decimals` decimals, rounded half up: exact for integer sums.
QByteArray decimalField(std::int64_t numerator, std::int64_t denominator, int decimals);

} // namespace zelto::report
