// The whole road of a reading without the window: a pseudo-terminal as the
// cushion, the sensor link, and the recording thread that classifies and
// appends to DATA/ in a temporary folder. Every reading fed is a number one
// higher than the one before, so the recording file shows each reading lost
// or out of order.
//
//   bench_pipeline                    the figures for the README
//   bench_pipeline --short            a short run for CI (fails on a lost row)
//   bench_pipeline --soak-readings N  N readings at full speed, paced by the road
//   bench_pipeline --soak-seconds S   S seconds at the cable's rate
//
// At the cable's rate (115200 baud: 1,440 short lines per second) every line
// is one write, as a serial port delivers them. Beside the program, in the
// same moments, `cat` copies the same feed from a pseudo-terminal of its own
// to a file; after the full-speed runs a bare loop of open,
// write one row, close shows what per-row appending costs; the ratios are
// printed. The program's processor time excludes the feeding thread.
#include "base/clock.h"
#include "monitor/pipeline.h"
#include "monitor/recorder.h"
#include "sensor/sensorlink.h"
#include "tools/sim/pseudoterminal.h"

#include "catcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zelto;
using Steady = std::chrono::steady_clock;

namespace {

constexpr double FirstReading = 300000.25;
constexpr int CableLinesPerSecond = 1440;
// Readings held in memory past which a full-speed feed waits: half the limit.
constexpr std::size_t HoldAbove = Recorder::BacklogLimit / 2;

QTextStream* out = nullptr;

long memoryKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Starts the peak memory figure again from the current size.
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double clockSeconds(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processCpu()
{
    return clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
double threadCpu()
{
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}
double epochNow()
{
    return clockSeconds(CLOCK_REALTIME);
}

QByteArray line(qint64 i)
{
    return QByteArray::number(qint64(FirstReading) + i) + ".25\r\n";
}

QByteArray lines(qint64 from, int count)
{
    QByteArray bytes;
    for (qint64 i = from; i < from + count; ++i)
        bytes += line(i);
    return bytes;
}

// Counts the rows of a growing file, reading only what was added since.
class RowCounter {
public:
    explicit RowCounter(QString file)
        : m_file(std::move(file))
    {
    }
    qint64 rows()
    {
        QFile f(m_file);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(m_offset))
            return m_rows;
        for (QByteArray piece = f.read(1 << 20); !piece.isEmpty(); piece = f.read(1 << 20)) {
            m_offset += piece.size();
            m_rows += piece.count('\n');
        }
        return m_rows;
    }
    // Waits until `expected` rows are there or nothing came for `quietMs`.
    qint64 waitFor(qint64 expected, int quietMs = 3000)
    {
        qint64 last = -1;
        auto lastChange = Steady::now();
        for (;;) {
            const qint64 now = rows();
            if (now >= expected)
                return now;
            if (now != last) {
                last = now;
                lastChange = Steady::now();
            } else if (Steady::now() - lastChange > std::chrono::milliseconds(quietMs)) {
                return now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    QString m_file;
    qint64 m_offset = 0;
    qint64 m_rows = 0;
};

// What the recording file says about the readings fed.
struct Check {
    qint64 rows = 0;
    qint64 lost = 0;
    qint64 outOfOrder = 0;
    double p50Ms = 0, p99Ms = 0, maxMs = 0; // row time minus the line's sending time
};

Check check(const QString& file, qint64 fed, const std::vector<double>& sentAt)
{
    Check c;
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    std::vector<double> delays;
    double expected = FirstReading;
    QByteArray rest;
    for (QByteArray piece = f.read(1 << 20); !piece.isEmpty(); piece = f.read(1 << 20)) {
        rest += piece;
        qsizetype start = 0;
        for (qsizetype end = rest.indexOf('\n', start); end >= 0; end = rest.indexOf('\n', start)) {
            const char* row = rest.constData() + start;
            char* after = nullptr;
            const double time = std::strtod(row, &after);
            const double reading = std::strtod(after + 1, nullptr);
            // A gap is counted as lost below; a step back or a row twice is out of order.
            if (reading < expected)
                ++c.outOfOrder;
            const auto index = qint64(reading - FirstReading);
            if (index >= 0 && index < qint64(sentAt.size()))
                delays.push_back((time - sentAt[size_t(index)]) * 1000);
            expected = reading + 1;
            ++c.rows;
            start = end + 1;
        }
        rest.remove(0, start);
    }
    c.lost = fed - c.rows;
    if (!delays.empty()) {
        std::sort(delays.begin(), delays.end());
        c.p50Ms = delays[delays.size() / 2];
        c.p99Ms = delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
        c.maxMs = delays.back();
    }
    return c;
}

struct Road {
    Road()
    {
        recorder.start();
        link.start();
    }
    MonitoringRecord record;
    SystemClock clock;
    MonitorPipeline pipeline{record, clock, [this] { recorder.wake(); }, {}};
    Recorder recorder{pipeline};
    SensorLink link{pipeline};
};

struct Figures {
    double feed = 0; // seconds until the terminal took the last line
    double wall = 0;
    double cpu = 0;          // of the road, the feeding thread excluded
    double catCpu = -1;      // of `cat` copying the same feed, when it ran beside the road
    double connectMs = 0;    // how long Connect held the calling thread
    double disconnectMs = 0; // and Disconnect
    long peakKiB = 0;
    Check check;
};

// Feeds `count` lines one write each at `rate` lines per second, or as fast as
// the terminal takes them in writes of 1,000 lines when `rate` is 0. At a
// rate, `cat` copies the same lines, written to its own pseudo-terminal in
// the same moments, so both costs are measured under the same conditions.
// With `holdAbove`, the feeder waits while more readings than that are held
// in memory, so the feed runs at the rate the road writes rows, as a sender
// slower than the disk would; without, a feed faster than the disk fills the
// memory up to its limit and the rest is dropped.
Figures runRoad(qint64 count, int rate, std::size_t holdAbove = 0, bool progress = false)
{
    Figures f;
    std::unique_ptr<CatCopy> cat;
    if (rate > 0)
        cat = std::make_unique<CatCopy>(QStringLiteral("cat.out"));
    Road road;
    sim::PseudoTerminal cushion;
    QString error;
    const auto connectStart = Steady::now();
    if (!road.link.connectPort(cushion.devicePath(), &error)) {
        *out << "cannot open " << cushion.devicePath() << ": " << error << "\n";
        std::exit(1);
    }
    f.connectMs = std::chrono::duration<double, std::milli>(Steady::now() - connectStart).count();
    // Runs in the same minute share a file name; each run starts it empty.
    const QString file = road.pipeline.recordingFile();
    QFile::remove(file);
    std::vector<double> sentAt(rate > 0 ? size_t(count) : 0);
    RowCounter counter(file);
    resetPeakMemory();
    const double cpu0 = processCpu();
    const double feederCpu0 = threadCpu();
    const auto start = Steady::now();
    auto nextReport = start + std::chrono::minutes(1);
    if (rate > 0) {
        const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
        for (qint64 i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + period * i);
            const QByteArray bytes = line(i);
            sentAt[size_t(i)] = epochNow();
            cushion.write(bytes);
            cat->write(bytes);
            if (progress && Steady::now() > nextReport) {
                nextReport += std::chrono::minutes(1);
                *out << QStringLiteral("  %1 lines fed, memory %2 KiB (peak %3 KiB)\n")
                            .arg(i)
                            .arg(memoryKiB("VmRSS:"))
                            .arg(memoryKiB("VmHWM:"));
                out->flush();
            }
        }
    } else {
        for (qint64 done = 0; done < count; done += 1000) {
            const int n = int(std::min<qint64>(1000, count - done));
            while (holdAbove > 0 && road.recorder.backlog() + road.pipeline.queued() > holdAbove)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!cushion.write(lines(done, n))) {
                *out << "the pseudo-terminal took no more bytes\n";
                break;
            }
            if (progress && Steady::now() > nextReport) {
                nextReport += std::chrono::minutes(1);
                *out << QStringLiteral("  %1 lines fed, memory %2 KiB\n")
                            .arg(done)
                            .arg(memoryKiB("VmRSS:"));
                out->flush();
            }
        }
    }
    f.feed = std::chrono::duration<double>(Steady::now() - start).count();
    counter.waitFor(count);
    f.wall = std::chrono::duration<double>(Steady::now() - start).count();
    f.cpu = (processCpu() - cpu0) - (threadCpu() - feederCpu0);
    f.peakKiB = memoryKiB("VmHWM:");
    const auto disconnectStart = Steady::now();
    road.link.disconnectPort();
    f.disconnectMs
        = std::chrono::duration<double, std::milli>(Steady::now() - disconnectStart).count();
    road.link.stop();
    road.recorder.stop();
    if (cat)
        f.catCpu = cat->finish();
    f.check = check(file, count, sentAt);
    QFile::remove(file);
    return f;
}

// Rows per second of a bare loop that opens the file, writes one 40-byte row and closes it.
double bareLoopRowsPerSecond(const QString& file, double seconds)
{
    const QByteArray name = QFile::encodeName(file);
    const char row[] = "1709626442.1234567,523412.25,standing\r\n";
    qint64 rows = 0;
    const auto start = Steady::now();
    double wall = 0;
    while (wall < seconds) {
        for (int i = 0; i < 1000; ++i) {
            const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT, 0666);
            [[maybe_unused]] const ssize_t n = ::write(fd, row, sizeof row - 1);
            ::close(fd);
        }
        rows += 1000;
        wall = std::chrono::duration<double>(Steady::now() - start).count();
    }
    QFile::remove(file);
    return double(rows) / wall;
}

void printRoad(const char* what, qint64 count, const Figures& f)
{
    *out << QStringLiteral("  %1: %2 readings in %3 s, %4 readings/s, %5 % of one core, "
                           "peak memory %6 MiB\n")
                .arg(QLatin1String(what))
                .arg(count)
                .arg(f.wall, 0, 'f', 2)
                .arg(double(count) / f.wall, 0, 'f', 0)
                .arg(100 * f.cpu / f.wall, 0, 'f', 1)
                .arg(double(f.peakKiB) / 1024, 0, 'f', 1);
    *out << QStringLiteral("  readings lost %1, rows out of order %2; Connect held the calling "
                           "thread %3 ms, Disconnect %4 ms\n")
                .arg(f.check.lost)
                .arg(f.check.outOfOrder)
                .arg(f.connectMs, 0, 'f', 1)
                .arg(f.disconnectMs, 0, 'f', 1);
    out->flush();
}

bool whole(const Figures& f)
{
    return f.check.lost == 0 && f.check.outOfOrder == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The figures go to standard output; the program's own diagnostic lines
    // (one per window of 88 readings) are sent to /dev/null.
    FILE* figures = fdopen(dup(STDOUT_FILENO), "w");
    const int devNull = ::open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    QTextStream stream(figures);
    out = &stream;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());

    const QStringList args = app.arguments();
    const auto option = [&args](const char* name) -> qint64 {
        const int at = int(args.indexOf(QLatin1String(name)));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toLongLong() : -1;
    };

    if (const qint64 n = option("--soak-readings"); n > 0) {
        stream << "soak: " << n << " readings at full speed, paced by the road\n";
        const Figures f = runRoad(n, 0, HoldAbove, true);
        printRoad("full speed", n, f);
        stream << QStringLiteral("  processor time %1 s\n").arg(f.cpu, 0, 'f', 1);
        return whole(f) ? 0 : 1;
    }
    if (const qint64 s = option("--soak-seconds"); s > 0) {
        const qint64 n = s * CableLinesPerSecond;
        stream << "soak: " << s << " s at " << CableLinesPerSecond
               << " lines/s, one line per write\n";
        const Figures f = runRoad(n, CableLinesPerSecond, 0, true);
        printRoad("cable rate", n, f);
        stream << QStringLiteral("  processor time %1 s, cat's %5 s, program/cat %6; row time "
                                 "after the line was sent: median %2 ms, 99th percentile %3 "
                                 "ms, max %4 ms\n")
                      .arg(f.cpu, 0, 'f', 1)
                      .arg(f.check.p50Ms, 0, 'f', 3)
                      .arg(f.check.p99Ms, 0, 'f', 3)
                      .arg(f.check.maxMs, 0, 'f', 3)
                      .arg(f.catCpu, 0, 'f', 1)
                      .arg(f.cpu / f.catCpu, 0, 'f', 2);
        return whole(f) ? 0 : 1;
    }

    const bool brief = args.contains(QLatin1String("--short"));
    const int rateSeconds = brief ? 5 : 20;
    const qint64 fastLines = brief ? 300'000 : 2'000'000;

    const qint64 rateLines = qint64(rateSeconds) * CableLinesPerSecond;
    stream << "cable rate: " << CableLinesPerSecond << " lines/s, one line per write, "
           << rateSeconds << " s\n";
    const Figures rate = runRoad(rateLines, CableLinesPerSecond);
    printRoad("program", rateLines, rate);
    stream << QStringLiteral("  row time after the line was sent: median %1 ms, 99th "
                             "percentile %2 ms, max %3 ms\n")
                  .arg(rate.check.p50Ms, 0, 'f', 3)
                  .arg(rate.check.p99Ms, 0, 'f', 3)
                  .arg(rate.check.maxMs, 0, 'f', 3);
    const double cat = rate.catCpu;
    stream << QStringLiteral("  cat: %1 s of processor time (%2 % of one core); program/cat: "
                             "%3\n")
                  .arg(cat, 0, 'f', 3)
                  .arg(100 * cat / (double(rateLines) / CableLinesPerSecond), 0, 'f', 1)
                  .arg(rate.cpu / cat, 0, 'f', 2);
    stream.flush();

    stream << "full speed: " << fastLines << " lines, as fast as the pseudo-terminal takes them\n";
    const Figures fast = runRoad(fastLines, 0, HoldAbove);
    printRoad("program, the feed paced by the road", fastLines, fast);
    const Figures burst = runRoad(fastLines, 0);
    printRoad("program, the feed never held", fastLines, burst);
    stream << QStringLiteral("  the terminal was drained at %1 lines/s; readings past the "
                             "memory limit were dropped and counted\n")
                  .arg(double(fastLines) / burst.feed, 0, 'f', 0);
    const double bare = bareLoopRowsPerSecond(QStringLiteral("bare.csv"), brief ? 0.5 : 2);
    stream << QStringLiteral("  bare open/write/close loop: %1 rows/s; program/loop: %2\n")
                  .arg(bare, 0, 'f', 0)
                  .arg(double(fastLines) / fast.wall / bare, 0, 'f', 2);
    stream.flush();
    return whole(rate) && whole(fast) ? 0 : 1;
}
