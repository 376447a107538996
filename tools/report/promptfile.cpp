/*
 * Reads a prompt log row by row and counts its prompts per day. Each row passes a chain of checks,
 * and the first one that fails notes a problem and drops the row. Counting starts only after the
 * last check, so a refused row leaves no trace in the day's numbers.
 */
#include "tools/report/promptfile.h"

#include "tools/report/linereader.h"
#include "tools/report/questionnairefile.h"
#include "tools/report/recordingrow.h"
#include "tools/report/recordingscan.h"

#include "base/csvrow.h"

namespace zelto::report {

namespace {

constexpr char Header[] = "shown,prompt,answer,answered";
constexpr char BreakPrompt[] = "break";

} // namespace

PromptScan scanPromptFile(const QString& path, const QuestionnaireCodes& codes)
{
    PromptScan scan;
    scan.path = path;
    auto problem = [&scan](std::int64_t line, const QString& text) {
        noteProblem(scan.problems, scan.unlistedProblems, line, text);
    };

    LineReader reader;
    QString error;
    QList<QByteArray> fields;
    const bool ok = reader.read(
        path,
        [&](const char* begin, const char* end, std::int64_t line, RowEnd how) {
            const QByteArrayView bytes(begin, end);
            if (how != RowEnd::LineFeed) {
                problem(line, unfinishedRowProblem(how));
                return;
            }
            // The header is skipped only as the first line and only when it matches in full.
            if (line == 1 && bytes == QByteArrayView(Header))
                return;
            if (!decodeRow(bytes, fields) || fields.size() != 4) {
                problem(line,
                    QStringLiteral("not the four fields shown,prompt,answer,answered: %1")
                        .arg(shownText(bytes.toByteArray())));
                return;
            }
            const QByteArray& prompt = fields[1];
            const QByteArray& answer = fields[2];
            QDate shown;
            QDate answeredDate;
            int second = 0;
            if (!parseEntryTime(fields[0], shown, second)) {
                problem(
                    line, QStringLiteral("time shown is not a time: %1").arg(shownText(fields[0])));
                return;
            }
            const bool isBreak = prompt == BreakPrompt;
            if (!isBreak && !codes.known.contains(prompt)) {
                problem(line,
                    QStringLiteral("prompt is neither break nor a questionnaire code: %1")
                        .arg(shownText(prompt)));
                return;
            }
            const bool yes = answer == "Yes";
            const bool answered = yes || answer == "No";
            if (!answered && answer != "Skipped" && answer != "Open") {
                problem(line,
                    QStringLiteral("answer is not Yes, No, Skipped or Open: %1")
                        .arg(shownText(answer)));
                return;
            }
            // An empty time is accepted whatever the answer. A given time is only checked: its
            // date and second are not used.
            if (!fields[3].isEmpty() && !parseEntryTime(fields[3], answeredDate, second)) {
                problem(line,
                    QStringLiteral("time answered is not a time: %1").arg(shownText(fields[3])));
                return;
            }
            // The row counts for the day the prompt was shown, even if it was answered after
            // midnight. A break prompt with Yes raises all five counters by one, an Open one only
            // promptRows, prompts and breakPrompts, and a Skipped one only promptRows.
            DayStats& day = scan.days[shown.toJulianDay()];
            ++day.promptRows;
            if (answer == "Skipped")
                return; // never shown
            ++day.prompts;
            if (answered)
                ++day.promptsAnswered;
            if (isBreak) {
                ++day.breakPrompts;
                if (yes)
                    ++day.breakPromptsYes;
            }
        },
        &error);
    if (!ok) {
        scan.error = error;
        problem(0, QStringLiteral("cannot read the file: %1").arg(error));
    }
    return scan;
}

} // namespace zelto::report
