// zelto-report: the research team's check of the study's data folders.

#include "tools/report/report.h"
#include "tools/report/reportsystem.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

using namespace zelto::report;

namespace {

// The exit statuses that Usage documents. NoData also covers a report that could not be written.
constexpr int Written = 0;
constexpr int NoData = 1;
constexpr int BadArguments = 2;

// The defaults named here are only text: 4 hours and the folder "report" are set again in main(),
// while those of --gap and --bout come from ReportOptions. Change both places together.
const char Usage[]
    = "Usage: zelto-report [--out DIR] [--gap SECONDS] [--bout MINUTES] [--min-hours HOURS] "
      "[--measures] [--hours HH-HH] FOLDER...\n"
      "\n"
      "Checks a study's data: every *_recording.csv and Daily_Questionnaire.csv in each\n"
      "FOLDER, a participant's DATA folder or a folder that holds one. Nothing is written\n"
      "into FOLDER.\n"
      "\n"
      "  --out DIR          where daily.csv, problems.csv, timeline.png and timeline.pdf\n"
      "                     go (default: report)\n"
      "  --gap SECONDS      a longer step between two rows is a gap (default: 5)\n"
      "  --bout MINUTES     sitting runs at least this long count as bouts (default: 30)\n"
      "  --min-hours HOURS  days with fewer hours recorded are listed, and are not valid\n"
      "                     days (default: 4)\n"
      "  --measures         also the study's measures: more columns in daily.csv (from\n"
      "                     Prompts.csv too), summary.csv and answers.csv\n"
      "  --hours HH-HH      the hours of the day the timeline shows, such as 07-19\n"
      "                     (default: the whole hours that hold any data)\n"
      "  -h, --help         show this text\n"
      "\n"
      "Exit status: 0 when the report was written, 1 when no folder held any data or the\n"
      "report could not be written, 2 on bad arguments.\n";

// Returns the status instead of exiting, so that main() can pass it straight on as its own result.
int badArguments(const QString& message)
{
    std::fprintf(stderr, "zelto-report: %s\n\n%s", qPrintable(message), Usage);
    return BadArguments;
}

bool positiveNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value) && value > 0;
}

// Whether `inner` is `outer` or lies inside it, following symbolic links
// where the paths exist.
bool isInside(const QString& inner, const QString& outer)
{
    // canonicalFilePath() is empty for a path that does not exist, and the report folder may not
    // exist yet. So the loop climbs to the nearest existing parent, resolves that and puts the
    // missing names back: if only /a exists, /a/b/c stops at /a with the rest b/c/, which gives
    // /a/b/c again.
    auto resolved = [](const QString& path) {
        QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        QString rest;
        while (!QFileInfo::exists(existing) && !QDir(existing).isRoot()) {
            rest = QFileInfo(existing).fileName() + QLatin1Char('/') + rest;
            existing = QFileInfo(existing).path();
        }
        return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + QLatin1Char('/') + rest);
    };
    const QString in = resolved(inner);
    const QString out = resolved(outer);
    // The added slash keeps siblings apart: /study/P10 is not inside /study/P1, although its text
    // begins the same way.
    return in == out || in.startsWith(out + QLatin1Char('/'));
}

// "07-19": from 07:00 to 19:00.
bool parseHours(const QString& text, TimelineHours& hours)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    // A minus sign splits too, so -5-10 falls into three parts and is refused here.
    if (parts.size() != 2)
        return false;
    bool firstOk = false;
    bool lastOk = false;
    hours.first = parts[0].toInt(&firstOk);
    hours.last = parts[1].toInt(&lastOk);
    // The first hour must be below the last, so a span over midnight such as 22-06 is refused. 24
    // can only be the end: 00-24 is the whole day. After a refusal the hours may hold the refused
    // numbers.
    return firstOk && lastOk && hours.first >= 0 && hours.first < hours.last && hours.last <= 24;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place only in commit(), so a failed
    // write leaves an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString firstProblem(const Report& report)
{
    for (const FileProblems& file : report.problems) {
        if (!file.problems.empty()) {
            const Problem& problem = file.problems.front();
            return problem.line > 0 ? QStringLiteral("%1 line %2: %3")
                                          .arg(file.file)
                                          .arg(problem.line)
                                          .arg(problem.text)
                                    : QStringLiteral("%1: %2").arg(file.file, problem.text);
        }
    }
    return {};
}

QString gigabytes(std::int64_t bytes)
{
    return QString::number(double(bytes) / 1e9, 'f', 1);
}

// The offscreen platform asks for a runtime folder it never uses; its
// complaint about a missing one would read like a fault of the report.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv)
{
    // The picture needs fonts, not a display: a report also runs over ssh.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    reportsystem::findFontsOffscreen();
    // Installed before QGuiApplication is built, since its constructor loads the platform chosen
    // above and may already log.
    qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption outOption(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption gapOption(QStringLiteral("gap"), QString(), QStringLiteral("SECONDS"));
    const QCommandLineOption boutOption(
        QStringLiteral("bout"), QString(), QStringLiteral("MINUTES"));
    const QCommandLineOption minHoursOption(
        QStringLiteral("min-hours"), QString(), QStringLiteral("HOURS"));
    const QCommandLineOption measuresOption(QStringLiteral("measures"), QString());
    const QCommandLineOption hoursOption(
        QStringLiteral("hours"), QString(), QStringLiteral("HH-HH"));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")}, QString());
    parser.addOptions({outOption, gapOption, boutOption, minHoursOption, measuresOption,
        hoursOption, helpOption});
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // parse() only reports a failure, where process() would print a message and exit by itself
    // with a status of its own.
    if (!parser.parse(app.arguments()))
        return badArguments(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(Usage, stdout);
        return Written;
    }

    ReportOptions options;
    double value = 0;
    if (parser.isSet(gapOption)) {
        if (!positiveNumber(parser.value(gapOption), value))
            return badArguments(QStringLiteral("--gap needs a positive number of seconds, not '%1'")
                                    .arg(parser.value(gapOption)));
        // The rules count in whole nanoseconds: --gap 0.5 becomes 500,000,000.
        options.rules.longestStep = std::llround(value * NanosPerSecond);
    }
    if (parser.isSet(boutOption)) {
        if (!positiveNumber(parser.value(boutOption), value))
            return badArguments(
                QStringLiteral("--bout needs a positive number of minutes, not '%1'")
                    .arg(parser.value(boutOption)));
        options.rules.bout = std::llround(value * 60 * NanosPerSecond);
    }
    double minHours = 4;
    if (parser.isSet(minHoursOption)) {
        bool ok = false;
        minHours = parser.value(minHoursOption).toDouble(&ok);
        // Zero is allowed here, unlike for --gap and --bout, so positiveNumber() does not fit.
        if (!ok || !std::isfinite(minHours) || minHours < 0 || minHours > 24)
            return badArguments(
                QStringLiteral("--min-hours needs a number of hours from 0 to 24, not '%1'")
                    .arg(parser.value(minHoursOption)));
    }
    // Stays empty without --hours. The timeline then takes its hours from the bars, which exist
    // only once the report is built.
    std::optional<TimelineHours> hours;
    if (parser.isSet(hoursOption)) {
        hours.emplace();
        if (!parseHours(parser.value(hoursOption), *hours))
            return badArguments(
                QStringLiteral("--hours needs two hours from 00 to 24, the first before the "
                               "second, such as 07-19, not '%1'")
                    .arg(parser.value(hoursOption)));
    }
    options.measures = parser.isSet(measuresOption);
    const QString outFolder
        = parser.isSet(outOption) ? parser.value(outOption) : QStringLiteral("report");
    // An empty name would make QDir mean the current folder.
    if (outFolder.isEmpty())
        return badArguments(QStringLiteral("--out needs a folder"));

    const QStringList folders = parser.positionalArguments();
    if (folders.isEmpty())
        return badArguments(QStringLiteral("no FOLDER given"));
    std::vector<ParticipantSource> sources;
    QStringList errors;
    if (!resolveFolders(folders, sources, &errors))
        return badArguments(errors.join(QLatin1Char('\n')));
    for (const QString& folder : folders) {
        // Checked before any folder is made, so a refused --out leaves the data folders untouched.
        // Lying inside just one of them is enough to be refused.
        if (isInside(outFolder, folder))
            return badArguments(
                QStringLiteral("the report folder %1 lies inside %2, which is only read; "
                               "choose another with --out")
                    .arg(outFolder, folder));
    }

    const bool terminal = reportsystem::errorIsTerminal();
    const auto started = std::chrono::steady_clock::now();
    bool progressShown = false;
    // Captures locals of main() by reference, so it must not be called after main() returns. The
    // total is tested before it divides, and nothing is shown in the first second, which keeps
    // short runs quiet. The carriage return redraws a single line: 1.5 of 6 GB shows as 25%.
    options.progress = [&](std::int64_t read, std::int64_t total) {
        if (!terminal || total <= 0
            || std::chrono::steady_clock::now() - started < std::chrono::seconds(1))
            return;
        std::fprintf(stderr, "\rzelto-report: read %s of %s GB (%d%%) ",
            qPrintable(gigabytes(read)), qPrintable(gigabytes(total)), int(100 * read / total));
        std::fflush(stderr);
        progressShown = true;
    };
    const Report report = buildReport(sources, options);
    // The progress line has no line feed of its own; without this one the next message would
    // continue on it.
    if (progressShown)
        std::fputs("\n", stderr);
    for (const QString& warning : report.warnings)
        std::fprintf(stderr, "zelto-report: %s\n", qPrintable(warning));

    // Comes before mkpath(), so a run without data creates no report folder. When there were
    // problems, the first one listed is quoted as a hint.
    if (!report.hasData()) {
        const std::int64_t unreadable = report.problemCount();
        std::fprintf(stderr,
            "zelto-report: no data: no readable recording or questionnaire rows in %s%s; nothing "
            "written\n",
            qPrintable(folders.join(QStringLiteral(", "))),
            unreadable > 0 ? qPrintable(QStringLiteral(" (%1 problems, such as: %2)")
                                            .arg(unreadable)
                                            .arg(firstProblem(report)))
                           : "");
        return NoData;
    }

    QString error;
    QStringList written;
    const QDir out(outFolder);
    if (!QDir().mkpath(outFolder)) {
        std::fprintf(stderr, "zelto-report: cannot create the folder %s\n", qPrintable(outFolder));
        return NoData;
    }
    const std::vector<TimelineBar> bars = report.timelineBars();
    // Each && stops at the first file that fails, so the error still tells about that one. Files
    // written before it stay in the folder. With --measures, daily.csv keeps its name but has
    // other contents, and only then depends on the minimum hours.
    const bool ok = options.measures
        ? writeFile(
              out.filePath(QStringLiteral("daily.csv")), dailyMeasuresCsv(report, minHours), &error)
            && writeFile(
                out.filePath(QStringLiteral("summary.csv")), summaryCsv(report, minHours), &error)
            && writeFile(out.filePath(QStringLiteral("answers.csv")), answersCsv(report), &error)
        : writeFile(out.filePath(QStringLiteral("daily.csv")), dailyCsv(report), &error);
    // A failure above skips the problem list and the timeline as well. The names of the timeline's
    // files come back in the list that the closing line prints.
    if (!ok || !writeFile(out.filePath(QStringLiteral("problems.csv")), problemsCsv(report), &error)
        || !writeTimeline(bars, outFolder,
            QStringLiteral("Recorded behaviour per participant and day"), &written, &error,
            hours.value_or(hoursWithData(bars)))) {
        std::fprintf(stderr, "zelto-report: %s; the report is not complete\n", qPrintable(error));
        return NoData;
    }

    // The summary goes to stdout, while progress, warnings and errors go to stderr, so it can be
    // redirected alone.
    std::fputs(qPrintable(summaryText(report, minHours)), stdout);
    const std::int64_t problems = report.problemCount();
    std::printf("Report written to %s: daily.csv, %sproblems.csv (%lld %s), %s\n",
        qPrintable(QDir::cleanPath(outFolder)),
        options.measures ? "summary.csv, answers.csv, " : "", static_cast<long long>(problems),
        problems == 1 ? "problem" : "problems", qPrintable(written.join(QStringLiteral(", "))));
    return Written;
}
