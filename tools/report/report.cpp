/*
 * Gathers the data folders of the participants into one Report and writes it out as CSV tables and
 * text. resolveFolders groups folders by participant; buildReport lists their files, scans the
 * recordings on worker threads and merges the results on its own thread into accumulators per
 * participant and day. Gaps and breaks between files can be added only once a participant's files
 * are all merged, and the days are copied to the Report after that. The writers at the end only
 * read the finished Report, and share their field and rounding helpers so that the tables agree.
 */
#include "tools/report/report.h"

#include "tools/report/promptfile.h"
#include "tools/report/questionnairefile.h"
#include "tools/report/reportsystem.h"
#include "tools/report/studycodes.h"

#include "base/csvrow.h"
#include "base/datafiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <map>
#include <mutex>
#include <thread>

namespace zelto::report {

namespace {

// `participant` is an index into the sources. `size`, taken when the folder is listed, serves the
// scan order and the progress total.
struct RecordingFile {
    std::size_t participant = 0;
    QString path;
    std::int64_t size = 0;
};

// One local day of a participant, put together from every file that has something for it.
// savedCodes holds a code once, however often it was saved that day.
struct DayAccumulator {
    LocalDay day;
    DayStats stats;
    std::vector<float> minutes; // labelled seconds per minute and activity
    std::vector<TimelineMark> marks;
    QList<QByteArray> savedCodes;
};

// What is known of one participant while files are merged. The map's key is the Julian day, so
// walking it gives the days in order of date. `files` has the ends of those recording files that
// had a good row.
struct ParticipantAccumulator {
    QString name;
    std::map<qint64, DayAccumulator> days;
    struct FileEnds {
        QString path;
        RowMark first;
        RowMark last;
    };
    std::vector<FileEnds> files;
    bool hasFiles = false;
    bool hasPrompts = false;
    std::vector<AnswerRow> answers;
};

// Used for merging files and prompts into days and for summing days in summaryCsv, so a new field
// of DayStats has to be added here as well or it is lost there. The longest sitting is a maximum;
// the other fields are sums.
void add(DayStats& into, const DayStats& from)
{
    into.readings += from.readings;
    for (int i = 0; i < ActivityCount; ++i)
        into.activity[i] += from.activity[i];
    into.gaps += from.gaps;
    into.gapTime += from.gapTime;
    into.connections += from.connections;
    into.breaks += from.breaks;
    into.longestSitting = std::max(into.longestSitting, from.longestSitting);
    into.sittingBouts += from.sittingBouts;
    into.questionnaires += from.questionnaires;
    into.breakQuestionnaires += from.breakQuestionnaires;
    into.badRows += from.badRows;
    into.sitToStand += from.sitToStand;
    for (int i = 0; i < RunClassCount; ++i)
        into.sittingByRun[i] += from.sittingByRun[i];
    into.prompts += from.prompts;
    into.promptsAnswered += from.promptsAnswered;
    into.breakPrompts += from.breakPrompts;
    into.breakPromptsYes += from.breakPromptsYes;
    into.promptRows += from.promptRows;
}

// Creates the day on first use, even if nothing is counted on it later; buildReport leaves out
// days without data. The reference stays valid while other days are added, as std::map does not
// move its entries.
DayAccumulator& dayOf(ParticipantAccumulator& participant, const LocalDay& day)
{
    DayAccumulator& entry = participant.days[day.julianDay];
    entry.day = day;
    return entry;
}

// Lists a folder's files, telling a folder that cannot be read from an empty one.
bool listFolder(const QString& folder, QStringList& names, QString* error)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // readdir returns null both at the end and on an error. Only errno tells them apart, so it has
    // to be zero before the loop.
    errno = 0;
    while (const dirent* entry = ::readdir(dir))
        names.append(QFile::decodeName(entry->d_name));
    // Saved before closedir, which may change errno.
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        *error = QString::fromLocal8Bit(std::strerror(readError));
        return false;
    }
    // readdir gives names in no set order; sorting makes the order of the files repeatable.
    names.sort();
    return true;
}

// The local date in a recording file's name "yyyy-MM-dd-HHmm_recording.csv".
QDate dateOfFileName(const QString& path)
{
    // "2024-05-14-1033_recording.csv" gives 2024-05-14. A name that does not begin with a date
    // gives an invalid QDate, which the caller has to check.
    return QDate::fromString(QFileInfo(path).fileName().left(10), QStringLiteral("yyyy-MM-dd"));
}

void addProblems(
    Report& report, const QString& file, std::vector<Problem> problems, std::int64_t unlisted)
{
    // A file without problems gets no entry, so report.problems names only files that had some.
    if (problems.empty() && unlisted == 0)
        return;
    report.problems.push_back({file, std::move(problems), unlisted});
}

// What a scan of one file could not read: the file as a warning, its rows as
// problems. Every kind of scan has its path, error and problems.
template <typename Scan> void reportScanTrouble(Report& report, Scan& scan)
{
    // Call this last for a scan, because it moves the problems out of it.
    if (!scan.error.isEmpty())
        report.warnings.append(QStringLiteral("cannot read %1: %2").arg(scan.path, scan.error));
    addProblems(report, scan.path, std::move(scan.problems), scan.unlistedProblems);
}

// Runs on the thread of buildReport only, so the accumulators need no lock. Files come in the
// order the workers finish, not in order of time; what depends on their order is left to
// joinFiles.
void mergeFile(ParticipantAccumulator& participant, FileScan&& scan, const DayCalendar& calendar,
    Report& report)
{
    for (FileDay& fileDay : scan.days) {
        DayAccumulator& day = dayOf(participant, fileDay.day);
        add(day.stats, fileDay.stats);
        if (!fileDay.minutes.empty()) {
            // The first file with labelled time sets the size. Other files fit it, as the number
            // of minutes follows from the length of the same calendar day.
            if (day.minutes.empty())
                day.minutes.assign(fileDay.minutes.size(), 0.0f);
            for (std::size_t i = 0; i < fileDay.minutes.size(); ++i)
                day.minutes[i] += float(double(fileDay.minutes[i]) / NanosPerSecond);
        }
    }
    // Without a good row no time in the file says which day it belongs to, so the date in its name
    // is used. If that is no date either, the rows are counted on no day but still listed as
    // problems.
    if (scan.badRowsWithoutDay > 0) {
        const QDate date = dateOfFileName(scan.path);
        if (date.isValid())
            dayOf(participant, calendar.day(date)).stats.badRows += scan.badRowsWithoutDay;
    }
    // A file without a good row has no ends to join and takes no part in joinFiles.
    if (scan.first && scan.last)
        participant.files.push_back({scan.path, *scan.first, *scan.last});
    reportScanTrouble(report, scan);
}

// The gap between two files, counted once on each day it touches, with the time that lies there.
void addGap(ParticipantAccumulator& participant, Nanos from, Nanos to, const DayCalendar& calendar)
{
    // Files that meet or overlap still count as one gap, but without any time, on the day the
    // later file starts.
    if (to <= from) {
        ++dayOf(participant, calendar.dayAt(to)).stats.gaps;
        return;
    }
    while (from < to) {
        const LocalDay day = calendar.dayAt(from);
        const Nanos pieceEnd = std::min(to, day.end);
        DayStats& stats = dayOf(participant, day).stats;
        ++stats.gaps;
        stats.gapTime += pieceEnd - from;
        from = pieceEnd;
    }
}

// The steps between one file's last row and the next file's first row: a gap
// each, and a break when a "break" row meets a "sitting" row.
void joinFiles(ParticipantAccumulator& participant, const DayCalendar& calendar, Report& report)
{
    auto& files = participant.files;
    // Order of start time, with the path deciding between equal times so that the result does not
    // depend on which scan finished first.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first.time != b.first.time ? a.first.time < b.first.time : a.path < b.path;
    });
    for (std::size_t i = 1; i < files.size(); ++i) {
        const auto& before = files[i - 1];
        const auto& after = files[i];
        // The overlap is reported at the first good row of the later file; addGap then counts a
        // gap without time for it.
        if (after.first.time < before.last.time) {
            report.problems.push_back({after.path,
                {{after.first.line,
                    QStringLiteral("clock steps back %1 from the last row of %2")
                        .arg(secondsText(before.last.time - after.first.time),
                            QFileInfo(before.path).fileName())}},
                0});
        }
        addGap(participant, before.last.time, after.first.time, calendar);
        // Counted on the day of the sitting row, the same rule as within a file.
        if (before.last.label == Label::Break && after.first.label == Label::Sitting)
            ++dayOf(participant, calendar.dayAt(after.first.time)).stats.breaks;
    }
}

void mergeQuestionnaires(ParticipantAccumulator& participant, QuestionnaireScan&& scan,
    const DayCalendar& calendar, Report& report)
{
    for (const QuestionnaireSave& save : scan.saves) {
        DayAccumulator& day = dayOf(participant, calendar.day(save.date));
        // Every save counts here, while savedCodes below takes each code once a day, because
        // summaryCsv counts the days with a save and not the saves.
        ++day.stats.questionnaires;
        if (save.isBreak())
            ++day.stats.breakQuestionnaires;
        day.marks.push_back({save.secondOfDay, save.isBreak()});
        const QByteArray code = save.type.toUtf8();
        if (!day.savedCodes.contains(code))
            day.savedCodes.append(code);
    }
    participant.answers.insert(participant.answers.end(),
        std::make_move_iterator(scan.answers.begin()), std::make_move_iterator(scan.answers.end()));
    for (const auto& [julianDay, count] : scan.badRowsByDay)
        dayOf(participant, calendar.day(QDate::fromJulianDay(julianDay))).stats.badRows += count;
    reportScanTrouble(report, scan);
}

void mergePrompts(ParticipantAccumulator& participant, PromptScan&& scan,
    const DayCalendar& calendar, Report& report)
{
    // The scan's counts are a DayStats too, so the same add() serves for them.
    for (const auto& [julianDay, counts] : scan.days)
        add(dayOf(participant, calendar.day(QDate::fromJulianDay(julianDay))).stats, counts);
    reportScanTrouble(report, scan);
}

// The picture's minutes: the activity with the most time in each minute that
// was at least half recorded, placed at the minute a wall clock showed.
void fillBar(TimelineBar& bar, const DayAccumulator& day, const DayCalendar& calendar)
{
    const std::size_t count = day.minutes.size() / ActivityCount;
    // On a day of exactly 24 hours the minute's index is the wall clock minute. On a day when the
    // clocks change the two drift apart, so the calendar is asked.
    const bool plainDay = day.day.end - day.day.start == 86400 * NanosPerSecond;
    for (std::size_t i = 0; i < count; ++i) {
        const float* sums = day.minutes.data() + i * ActivityCount;
        int best = 0;
        float total = 0;
        for (int a = 0; a < ActivityCount; ++a) {
            total += sums[a];
            // Only a larger sum takes over, so of two equal activities the one with the lower
            // index is shown.
            if (sums[a] > sums[best])
                best = a;
        }
        // With bins of 60 s, a minute with 29 s is left out (58 < 60) and one with 30 s is kept.
        if (total * 2 < float(BinLength / NanosPerSecond))
            continue;
        const int minute
            = plainDay ? int(i) : calendar.wallMinute(day.day.start + Nanos(i) * BinLength);
        // Minutes outside the bar are dropped. When the clock is set back, two minutes can share
        // one place, and the later one is shown.
        if (minute >= 0 && minute < int(bar.minutes.size()))
            bar.minutes[std::size_t(minute)] = std::int8_t(best);
    }
}

} // namespace

// Adds to `sources` the folders that can be used, even when others fail; false means that at least
// one was refused. A folder may be the data folder itself, a folder that holds one, or any other
// folder, which is then read as it is.
bool resolveFolders(
    const QStringList& folders, std::vector<ParticipantSource>& sources, QStringList* errors)
{
    bool ok = true;
    QSet<QString> seenFolders;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (!info.exists()) {
            ok = false;
            if (errors)
                errors->append(QStringLiteral("no such folder: %1").arg(folder));
            continue;
        }
        if (!info.isDir()) {
            ok = false;
            if (errors)
                errors->append(QStringLiteral("not a folder: %1").arg(folder));
            continue;
        }
        const QString absolute = QDir::cleanPath(info.absoluteFilePath());
        QString dataFolder = folder;
        QString name = QFileInfo(absolute).fileName();
        // Given the data folder itself, the participant is named after the folder above it.
        if (name == datafiles::Folder) {
            name = QFileInfo(QFileInfo(absolute).path()).fileName();
        } else if (QFileInfo(QDir(folder).filePath(datafiles::Folder)).isDir()) {
            dataFolder = QDir(folder).filePath(datafiles::Folder);
        }
        // The root folder has no file name, so its path serves as the name.
        if (name.isEmpty())
            name = absolute;
        // The canonical path makes a folder, its data folder and links to either count as one;
        // otherwise the same files would be read and summed twice.
        const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
        if (seenFolders.contains(canonical))
            continue;
        seenFolders.insert(canonical);
        // Different folders that give the same name are taken as one participant's data.
        auto same = std::find_if(sources.begin(), sources.end(),
            [&name](const ParticipantSource& s) { return s.name == name; });
        if (same == sources.end())
            sources.push_back({name, {dataFolder}});
        else
            same->dataFolders.append(dataFolder);
    }
    return ok;
}

// Lists the files, starts the workers, reads studies, questionnaires and prompts while they run,
// merges the recordings as they finish, and then builds the days of each participant. Trouble with
// one folder or file is noted in the report and the rest goes on.
Report buildReport(const std::vector<ParticipantSource>& sources, const ReportOptions& options)
{
    Report report;
    const DayCalendar calendar(options.zone);
    // Same index as `sources`, as are studyCopies and codes; the file lists carry that index with
    // each path.
    std::vector<ParticipantAccumulator> participants(sources.size());
    std::vector<RecordingFile> files;
    std::vector<std::pair<std::size_t, QString>> questionnaireFiles;
    std::vector<std::pair<std::size_t, QString>> promptFiles;
    std::vector<QStringList> studyCopies(sources.size());

    for (std::size_t p = 0; p < sources.size(); ++p) {
        participants[p].name = sources[p].name;
        for (const QString& folder : sources[p].dataFolders) {
            QStringList names;
            QString error;
            // The folder is skipped as a whole, with a warning and an entry in the problems, so
            // that it does not pass for an empty one.
            if (!listFolder(folder, names, &error)) {
                report.warnings.append(QStringLiteral("cannot read %1: %2").arg(folder, error));
                addProblems(report, folder,
                    {{0, QStringLiteral("cannot read the folder: %1").arg(error)}}, 0);
                continue;
            }
            const QDir dir(folder);
            for (const QString& name : names) {
                const QString path = dir.filePath(name);
                if (name == datafiles::QuestionnaireName) {
                    questionnaireFiles.emplace_back(p, path);
                    participants[p].hasFiles = true;
                } else if (name == datafiles::PromptLogName) {
                    // Without the measures the prompt file is not read, and hasPrompts stays
                    // false.
                    if (options.measures) {
                        promptFiles.emplace_back(p, path);
                        participants[p].hasPrompts = true;
                    }
                } else if (name.startsWith(datafiles::StudyCopyPrefix)
                    && name.endsWith(datafiles::StudyCopySuffix)) {
                    studyCopies[p].append(path);
                } else if (name.endsWith(datafiles::RecordingSuffix)) {
                    // A folder can have a name with this ending too; only files are scanned.
                    const QFileInfo info(path);
                    if (!info.isFile())
                        continue;
                    files.push_back({p, path, info.size()});
                    participants[p].hasFiles = true;
                }
            }
        }
    }

    // Largest first, so that the cores finish together.
    std::stable_sort(files.begin(), files.end(),
        [](const RecordingFile& a, const RecordingFile& b) { return a.size > b.size; });
    std::int64_t bytesTotal = 0;
    for (const RecordingFile& file : files)
        bytesTotal += file.size;

    std::atomic<std::int64_t> bytesRead{0};
    std::atomic<std::size_t> nextFile{0};
    std::mutex doneLock;
    std::condition_variable doneSignal;
    std::deque<std::pair<std::size_t, FileScan>> done; // guarded by doneLock

    // The cores this process may run on, not those of the machine: each worker
    // holds a read buffer, so workers that would wait for a core cost memory.
    const unsigned cores = unsigned(std::max(1, reportsystem::usableCores()));
    // Not more workers than files, and none without files. With files there is at least one, which
    // the merge loop below needs to come to its end.
    const std::size_t workerCount = std::min<std::size_t>(
        options.threads > 0 ? std::size_t(options.threads) : cores, files.size());
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < workerCount; ++w) {
        // The workers use the locals of this function by reference and must be joined before it
        // returns. `files` is not changed from here on, so they read it without a lock.
        workers.emplace_back([&] {
            while (true) {
                // fetch_add hands each index to one worker only, so no file is scanned twice.
                const std::size_t index = nextFile.fetch_add(1);
                if (index >= files.size())
                    return;
                FileScan scan
                    = scanRecordingFile(files[index].path, calendar, options.rules, &bytesRead);
                // Taken only after the scan is finished, so the workers wait for each other just
                // for the handover.
                std::lock_guard<std::mutex> lock(doneLock);
                done.emplace_back(index, std::move(scan));
                doneSignal.notify_one();
            }
        });
    }

    // Per-file results are folded in as they come, so at most one per worker waits.
    std::vector<QuestionnaireCodes> codes;
    // One entry for each participant, even one without study copies, so that codes[p] fits the
    // participant's index. The questionnaire and prompt scans below need these codes.
    for (const QStringList& copies : studyCopies) {
        std::vector<std::pair<QString, Problem>> studyProblems;
        codes.push_back(codesOfStudies(copies, &studyProblems));
        for (auto& [path, problem] : studyProblems) {
            report.warnings.append(QStringLiteral("%1: %2").arg(path, problem.text));
            addProblems(report, path, {problem}, 0);
        }
    }
    std::vector<QuestionnaireScan> questionnaires;
    for (const auto& [participant, path] : questionnaireFiles)
        questionnaires.push_back(scanQuestionnaireFile(path, codes[participant], options.measures));
    std::vector<PromptScan> prompts;
    for (const auto& [participant, path] : promptFiles)
        prompts.push_back(scanPromptFile(path, codes[participant]));
    std::vector<std::vector<FileScan>> scansInOrder(participants.size());
    // Ends when as many scans are merged as there are files, so every worker has to deliver a scan
    // even for a file it could not read.
    for (std::size_t merged = 0; merged < files.size();) {
        std::unique_lock<std::mutex> lock(doneLock);
        // The time limit lets progress be reported about four times a second while no file is
        // finished.
        doneSignal.wait_for(lock, std::chrono::milliseconds(250), [&] { return !done.empty(); });
        if (options.progress)
            options.progress(bytesRead.load(), bytesTotal);
        while (!done.empty()) {
            auto [index, scan] = std::move(done.front());
            done.pop_front();
            // Merging without the lock lets workers deliver meanwhile. The scan has been moved out
            // and its entry removed, so nothing here refers to `done` until the lock is taken
            // again.
            lock.unlock();
            mergeFile(participants[files[index].participant], std::move(scan), calendar, report);
            ++merged;
            lock.lock();
        }
    }
    // After the join bytesRead no longer changes, so the last progress call and the report give
    // the same final count.
    for (std::thread& worker : workers)
        worker.join();
    if (options.progress && !files.empty())
        options.progress(bytesRead.load(), bytesTotal);
    report.bytesRead = bytesRead.load();

    // questionnaires[q] belongs to questionnaireFiles[q], as one was filled by walking the other;
    // the same holds for the prompts.
    for (std::size_t q = 0; q < questionnaires.size(); ++q) {
        mergeQuestionnaires(participants[questionnaireFiles[q].first], std::move(questionnaires[q]),
            calendar, report);
    }
    for (std::size_t q = 0; q < prompts.size(); ++q)
        mergePrompts(participants[promptFiles[q].first], std::move(prompts[q]), calendar, report);

    for (std::size_t p = 0; p < participants.size(); ++p) {
        ParticipantAccumulator& participant = participants[p];
        // Has to come after every file is merged, since it needs them in order of time, and before
        // the days are copied, since it adds gaps and breaks to them.
        joinFiles(participant, calendar, report);
        ParticipantReport out;
        out.name = participant.name;
        out.studyCodes = codes[p].study;
        out.hasPrompts = participant.hasPrompts;
        out.answers = std::move(participant.answers);
        for (auto& [julianDay, day] : participant.days) {
            // Leaves out days that were created but ended up with nothing to show.
            if (!day.stats.hasData())
                continue;
            ReportDay reportDay;
            reportDay.day = day.day;
            reportDay.stats = day.stats;
            reportDay.savedCodes = day.savedCodes;
            reportDay.bar.participant = participant.name;
            reportDay.bar.date = day.day.date();
            reportDay.bar.marks = day.marks;
            fillBar(reportDay.bar, day, calendar);
            out.days.push_back(std::move(reportDay));
        }
        report.participants.push_back(std::move(out));
    }
    return report;
}

bool Report::hasData() const
{
    for (const ParticipantReport& participant : participants) {
        if (!participant.days.empty())
            return true;
    }
    return false;
}

// Includes the problems that were counted but not listed.
std::int64_t Report::problemCount() const
{
    std::int64_t count = 0;
    for (const FileProblems& file : problems)
        count += std::int64_t(file.problems.size()) + file.unlisted;
    return count;
}

std::vector<TimelineBar> Report::timelineBars() const
{
    std::vector<TimelineBar> bars;
    for (const ParticipantReport& participant : participants) {
        for (const ReportDay& day : participant.days)
            bars.push_back(day.bar);
    }
    return bars;
}

// One decimal, rounded half away from zero in whole numbers: 1.25 s is 13 tenths and gives "1.3".
// A length such as -0.04 s rounds to no tenths and gives "0.0", without a minus sign.
QByteArray secondsField(Nanos length)
{
    constexpr Nanos Tenth = NanosPerSecond / 10;
    const bool negative = length < 0;
    const Nanos magnitude = negative ? -length : length;
    const Nanos tenths = (magnitude + Tenth / 2) / Tenth;
    QByteArray text
        = QByteArray::number(qint64(tenths / 10)) + '.' + QByteArray::number(qint64(tenths % 10));
    return negative && tenths > 0 ? '-' + text : text;
}

namespace {

constexpr Nanos NanosPerHour = 3600 * NanosPerSecond;

// daily.csv's columns; with --measures more follow them.
const QByteArray DailyHeader = "participant,date,readings,recorded_s,gaps,gap_s,connections,"
                               "sitting_s,standing_s,break_s,other_s,breaks,longest_sitting_s,"
                               "sitting_bouts,questionnaires,break_questionnaires,bad_rows";

// The order must match DailyHeader column by column. `name` has to be encoded already, because the
// fields are joined as they are.
QByteArray dailyFields(const QByteArray& name, const ReportDay& day)
{
    const DayStats& s = day.stats;
    const QList<QByteArray> fields = {name, day.day.date().toString(Qt::ISODate).toLatin1(),
        QByteArray::number(s.readings), secondsField(s.recorded()), QByteArray::number(s.gaps),
        secondsField(s.gapTime), QByteArray::number(s.connections), secondsField(s.activity[0]),
        secondsField(s.activity[1]), secondsField(s.activity[2]), secondsField(s.activity[3]),
        QByteArray::number(s.breaks), secondsField(s.longestSitting),
        QByteArray::number(s.sittingBouts), QByteArray::number(s.questionnaires),
        QByteArray::number(s.breakQuestionnaires), QByteArray::number(s.badRows)};
    return fields.join(',');
}

// Transitions per hour of sitting, two decimals; empty without sitting.
QByteArray perSittingHour(std::int64_t transitions, Nanos sitting)
{
    // Three transitions in 1.5 hours give 2.00. The product stays within 64 bits up to about 2.5
    // million transitions.
    return sitting > 0 ? decimalField(transitions * NanosPerHour, sitting, 2) : QByteArray();
}

// An empty field means that the number is not known, which is not the same as 0.
QByteArray count(std::int64_t value, bool known)
{
    return known ? QByteArray::number(qint64(value)) : QByteArray();
}

} // namespace

// Participants keep the order of the sources and their days the order of date.
QByteArray dailyCsv(const Report& report)
{
    QByteArray out = DailyHeader + '\n';
    for (const ParticipantReport& participant : report.participants) {
        const QByteArray name = encodeField(participant.name.toUtf8());
        for (const ReportDay& day : participant.days) {
            out += dailyFields(name, day);
            out += '\n';
        }
    }
    return out;
}

// Long division in whole numbers, one digit at a time, rounding half up. 1999 / 1000 with two
// decimals gives 1 and 99 with a rest of 900; rounding carries into the whole and the result is
// "2.00". The denominator must be above zero, which callers check first, and the numerator not
// negative.
QByteArray decimalField(std::int64_t numerator, std::int64_t denominator, int decimals)
{
    std::int64_t whole = numerator / denominator;
    std::int64_t rest = numerator % denominator;
    std::int64_t fraction = 0;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        rest *= 10;
        fraction = fraction * 10 + rest / denominator;
        rest %= denominator;
        scale *= 10;
    }
    // Comparing with `denominator - rest` avoids doubling the rest, which could overflow. The
    // fraction is raised only when the rest is at least half.
    if (rest >= denominator - rest && ++fraction == scale) {
        fraction = 0;
        ++whole;
    }
    QByteArray text = QByteArray::number(qint64(whole));
    // Padding keeps the leading zeros: a fraction of 5 with two decimals is ".05".
    if (decimals > 0)
        text += '.' + QByteArray::number(qint64(fraction)).rightJustified(decimals, '0');
    return text;
}

// The limit itself counts as valid, so with minHours of 0 every day is valid.
bool isValidDay(const DayStats& stats, double minHours)
{
    return double(stats.recorded()) / NanosPerSecond / 3600 >= minHours;
}

// Begins with the columns of dailyCsv, made by the same function, so that both tables show the
// same numbers.
QByteArray dailyMeasuresCsv(const Report& report, double minHours)
{
    QByteArray out = DailyHeader
        + ",sit_to_stand,sit_to_stand_per_sitting_h,sitting_30min_s,sitting_60min_s,"
          "sitting_lt30_s,sitting_30to60_s,sitting_60to120_s,sitting_120to240_s,"
          "sitting_ge240_s,valid,prompts,prompts_answered,break_prompts,"
          "break_prompts_yes\n";
    for (const ParticipantReport& participant : report.participants) {
        const QByteArray name = encodeField(participant.name.toUtf8());
        const bool prompts = participant.hasPrompts;
        for (const ReportDay& day : participant.days) {
            const DayStats& s = day.stats;
            // dailyFields is one entry here but already holds its commas, so the join below still
            // gives one field per column.
            QList<QByteArray> fields = {dailyFields(name, day), QByteArray::number(s.sitToStand),
                perSittingHour(s.sitToStand, s.activity[0]), secondsField(s.sittingInRunsFrom(1)),
                secondsField(s.sittingInRunsFrom(2))};
            // One column per run class: a change to the classes needs the header above changed
            // with it.
            for (const Nanos sitting : s.sittingByRun)
                fields.append(secondsField(sitting));
            // A participant without a prompt file gets empty prompt fields, one with a file and no
            // prompts that day gets 0.
            fields += {isValidDay(s, minHours) ? "1" : "0", count(s.prompts, prompts),
                count(s.promptsAnswered, prompts), count(s.breakPrompts, prompts),
                count(s.breakPromptsYes, prompts)};
            out += fields.join(',');
            out += '\n';
        }
    }
    return out;
}

// One row per participant. `days` counts all days with data, while the means, the rate and the
// saved columns take in the valid days only.
QByteArray summaryCsv(const Report& report, double minHours)
{
    QList<QByteArray> codes; // every participant's, in the order they first appear
    for (const ParticipantReport& participant : report.participants) {
        for (const QByteArray& code : participant.studyCodes) {
            if (!codes.contains(code))
                codes.append(code);
        }
    }
    QByteArray out = "participant,days,valid_days,mean_recorded_s,mean_sitting_s,"
                     "mean_standing_s,mean_break_s,mean_sit_to_stand,mean_sitting_30min_s,"
                     "mean_sitting_60min_s,sit_to_stand_per_sitting_h";
    // Each participant's row must have these columns too, whether or not the code belongs to their
    // studies, or the rows would differ in length.
    for (const QByteArray& code : codes)
        out += ',' + encodeField("saved_" + code);
    out += '\n';

    for (const ParticipantReport& participant : report.participants) {
        DayStats valid;
        std::int64_t validDays = 0;
        // Code to the number of valid days with at least one save of it, since savedCodes holds a
        // code once a day.
        QHash<QByteArray, std::int64_t> savedDays;
        for (const ReportDay& day : participant.days) {
            if (!isValidDay(day.stats, minHours))
                continue;
            ++validDays;
            add(valid, day.stats);
            for (const QByteArray& code : day.savedCodes)
                ++savedDays[code];
        }
        // Dividing by days and nanoseconds in one step rounds only once. Without a valid day the
        // field is empty, which also avoids a division by zero.
        auto meanSeconds = [validDays](Nanos sum) {
            return validDays > 0 ? decimalField(sum, validDays * NanosPerSecond, 1) : QByteArray();
        };
        // The rate is taken from the sums, not from the daily rates: 2 transitions in 1 hour and 2
        // in 3 hours give 4 / 4 = 1.00, so longer days weigh more.
        QList<QByteArray> fields = {encodeField(participant.name.toUtf8()),
            QByteArray::number(qint64(participant.days.size())), QByteArray::number(validDays),
            meanSeconds(valid.recorded()), meanSeconds(valid.activity[0]),
            meanSeconds(valid.activity[1]), meanSeconds(valid.activity[2]),
            validDays > 0 ? decimalField(valid.sitToStand, validDays, 2) : QByteArray(),
            meanSeconds(valid.sittingInRunsFrom(1)), meanSeconds(valid.sittingInRunsFrom(2)),
            perSittingHour(valid.sitToStand, valid.activity[0])};
        // Empty if the code is not in the participant's studies or no day is valid; 0 if it could
        // have been saved on a valid day but was not.
        for (const QByteArray& code : codes) {
            fields.append(count(
                savedDays.value(code), validDays > 0 && participant.studyCodes.contains(code)));
        }
        out += fields.join(',');
        out += '\n';
    }
    return out;
}

// Every value is encoded on its own, so an answer or a typed break time with commas stays one
// field.
QByteArray answersCsv(const Report& report)
{
    QByteArray out = "participant,code,key,value,choice,break_start,break_end,entry_time\n";
    for (const ParticipantReport& participant : report.participants) {
        const QByteArray name = encodeField(participant.name.toUtf8());
        for (const AnswerRow& row : participant.answers) {
            out += name;
            for (const QByteArray* field : {&row.code, &row.key, &row.value, &row.choice,
                     &row.breakStart, &row.breakEnd, &row.entryTime}) {
                out += ',';
                out += encodeField(*field);
            }
            out += '\n';
        }
    }
    return out;
}

QByteArray problemsCsv(const Report& report)
{
    QByteArray out = "file,line,problem\n";
    for (const FileProblems& file : report.problems) {
        const QByteArray name = encodeField(file.file.toUtf8());
        for (const Problem& problem : file.problems) {
            out += name + ',' + (problem.line > 0 ? QByteArray::number(qint64(problem.line)) : "")
                + ',' + encodeField(problem.text.toUtf8()) + '\n';
        }
        // The problems beyond the listed ones become a single closing row without a line number.
        if (file.unlisted > 0) {
            out += name + ",," + QByteArray::number(qint64(file.unlisted))
                + " more problems in this file not listed" + '\n';
        }
    }
    return out;
}

// The same days as in the tables, as text for reading. A participant without days gets one line
// and no table.
QString summaryText(const Report& report, double minHours)
{
    QString out;
    for (const ParticipantReport& participant : report.participants) {
        if (participant.days.empty()) {
            out += QStringLiteral("%1: no data\n").arg(participant.name);
            continue;
        }
        Nanos recorded = 0;
        for (const ReportDay& day : participant.days)
            recorded += day.stats.recorded();
        out += QStringLiteral("%1: %2 %3, %4 hours recorded\n")
                   .arg(participant.name)
                   .arg(participant.days.size())
                   .arg(participant.days.size() == 1 ? QStringLiteral("day")
                                                     : QStringLiteral("days"))
                   .arg(double(recorded) / NanosPerSecond / 3600, 0, 'f', 1);
        out += QStringLiteral("  date        hours  sitting  breaks  questionnaires\n");
        QStringList shortDays;
        for (const ReportDay& day : participant.days) {
            const DayStats& s = day.stats;
            const double hours = double(s.recorded()) / NanosPerSecond / 3600;
            // A day can have data, such as a questionnaire, without recorded time; the dash avoids
            // a division by zero.
            const QString share = s.recorded() > 0
                ? QStringLiteral("%1%").arg(
                    100.0 * double(s.activity[0]) / double(s.recorded()), 0, 'f', 0)
                : QStringLiteral("-");
            out += QStringLiteral("  %1 %2 %3 %4 %5\n")
                       .arg(day.day.date().toString(Qt::ISODate))
                       .arg(hours, 6, 'f', 1)
                       .arg(share, 8)
                       .arg(s.breaks, 7)
                       .arg(s.questionnaires, 15);
            // Compares the exact hours, by the same sum as isValidDay, so the days listed are
            // those that are not valid. With a limit of 6, a day of 5.96 hours is listed although
            // it is printed as 6.0.
            if (hours < minHours) {
                shortDays.append(QStringLiteral("%1 (%2 h)")
                                     .arg(day.day.date().toString(Qt::ISODate))
                                     .arg(hours, 0, 'f', 1));
            }
        }
        const QString threshold = QString::number(minHours);
        if (shortDays.isEmpty()) {
            out += QStringLiteral("%1: no day under %2 hours recorded\n")
                       .arg(participant.name, threshold);
        } else {
            out += QStringLiteral("%1: %2 %3 under %4 hours recorded: %5\n")
                       .arg(participant.name)
                       .arg(shortDays.size())
                       .arg(shortDays.size() == 1 ? QStringLiteral("day") : QStringLiteral("days"))
                       .arg(threshold, shortDays.join(QStringLiteral(", ")));
        }
    }
    return out;
}

} // namespace zelto::report
