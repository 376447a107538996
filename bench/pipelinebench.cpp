// The whole road of a reading without the window: a pseudo-terminal as the
// cushion, the sensor link, the classifier thread and the recording writer
// appending to DATA/ in a temporary folder. Prints:
//  - the rate of a feed as fast as the pseudo-terminal takes it, and the
//    process's peak memory after feeds of growing size (flat means bounded);
//  - the processor time the program spends at the device's full line rate
//    (115200 baud carries about 1,400 short lines per second).
#include "base/clock.h"
#include "monitor/pipeline.h"
#include "monitor/recorder.h"
#include "sensor/sensorlink.h"
#include "tools/sim/pseudoterminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace zelto;
using Steady = std::chrono::steady_clock;

namespace {

long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QByteArray lines(int from, int count)
{
    QByteArray bytes;
    for (int i = from; i < from + count; ++i)
        bytes += QByteArray::number(300000 + (i % 1000) * 500) + ".25\r\n";
    return bytes;
}

struct Road {
    MonitoringRecord record;
    SystemClock clock;
    Recorder recorder;
    MonitorPipeline pipeline{record, clock, recorder, {}};
    SensorLink link{pipeline};
};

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
        // In pieces, so the counting adds nothing to the figures.
        for (QByteArray piece = f.read(1 << 16); !piece.isEmpty(); piece = f.read(1 << 16)) {
            m_offset += piece.size();
            m_rows += piece.count('\n');
        }
        return m_rows;
    }

private:
    QString m_file;
    qint64 m_offset = 0;
    qint64 m_rows = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The figures go to standard output; the program's own diagnostic lines
    // (one per window of 88 readings) are sent to /dev/null.
    FILE* figures = fdopen(dup(STDOUT_FILENO), "w");
    const int devNull = ::open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    QTextStream out(figures);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString file = QStringLiteral("DATA/bench_recording.csv");

    out << "fast feed (as fast as the pseudo-terminal takes it)\n";
    out << "  lines      seconds   lines/s    peak memory (KiB)\n";
    {
        Road road;
        sim::PseudoTerminal cushion;
        QString error;
        if (!road.link.connectPort(cushion.devicePath(), file, &error)) {
            out << "cannot open " << cushion.devicePath() << ": " << error << "\n";
            return 1;
        }
        qint64 sent = 0;
        RowCounter counter(file);
        for (const int batch : {20000, 100000, 500000, 1000000}) {
            const auto start = Steady::now();
            for (int done = 0; done < batch; done += 1000)
                cushion.write(lines(int(sent) + done, 1000));
            sent += batch;
            while (counter.rows() < sent)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
            out << QStringLiteral("  %1 %2 %3 %4\n")
                       .arg(batch, -10)
                       .arg(seconds, -9, 'f', 2)
                       .arg(batch / seconds, -10, 'f', 0)
                       .arg(peakRssKiB());
            out.flush();
        }
        road.link.disconnectPort();
    }

    out << "device rate: 1400 lines per second for 10 seconds\n";
    {
        QFile::remove(file);
        Road road;
        sim::PseudoTerminal cushion;
        QString error;
        road.link.connectPort(cushion.devicePath(), file, &error);
        RowCounter counter(file);
        const double cpuBefore = cpuSeconds();
        const auto start = Steady::now();
        for (int tick = 0; tick < 1000; ++tick) { // 10 ms ticks, 14 lines each
            cushion.write(lines(tick * 14, 14));
            std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (tick + 1)));
        }
        while (counter.rows() < 14000)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double wall = std::chrono::duration<double>(Steady::now() - start).count();
        const double cpu = cpuSeconds() - cpuBefore;
        out << QStringLiteral("  14000 lines in %1 s: %2 s of processor time (%3 % of one core), "
                              "including this feeder\n")
                   .arg(wall, 0, 'f', 2)
                   .arg(cpu, 0, 'f', 3)
                   .arg(100.0 * cpu / wall, 0, 'f', 1);
        road.link.disconnectPort();
    }
    out.flush();
    return 0;
}
