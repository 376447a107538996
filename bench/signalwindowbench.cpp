// What the signal window costs: the whole road of a reading (a simulated
// cushion on a pseudo-terminal at the cable's rate, the sensor link, the
// classifier with the signal tap, the recording writer) runs in turns with
// the window closed and open, and the program's processor time of each turn
// is printed as a share of one core. Then two minutes of readings at the
// cable's rate go into a fresh ring and view, and their memory is printed.
//
//   bench_signalwindow                 four turns of 10 s
//   bench_signalwindow --seconds S     four turns of S s
//   bench_signalwindow --short         four turns of 2 s (CI: fails on a lost row)
#include "base/clock.h"
#include "gui/signalwindow.h"
#include "monitor/classifier.h"
#include "monitor/pipeline.h"
#include "monitor/recorder.h"
#include "monitor/signalbuffer.h"
#include "monitor/signalview.h"
#include "sensor/sensorlink.h"
#include "tools/sim/simulatedcushion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <ctime>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace zelto;

namespace {

constexpr double CableLinesPerSecond = 1440;

// The figures go to the standard output as it was at the start; the
// classifier's window lines go to /dev/null.
QTextStream& out()
{
    static QFile figures;
    static QTextStream stream;
    if (!figures.isOpen()) {
        const int figuresFd = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDOUT_FILENO);
        figures.open(figuresFd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        stream.setDevice(&figures);
    }
    return stream;
}

double processCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the frames the plot paints.
class FrameCounter : public QObject {
public:
    int frames = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++frames;
        return QObject::eventFilter(watched, event);
    }
};

struct Turn {
    double cpuShare = 0; // of one core
    double framesPerSecond = 0;
};

Turn runTurn(SignalWindow& window, FrameCounter& counter, bool open, int seconds)
{
    if (open) {
        window.show();
    } else {
        window.hide();
    }
    runEvents(200);
    counter.frames = 0;
    QElapsedTimer wall;
    wall.start();
    const double cpu = processCpu();
    runEvents(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    Turn t;
    t.cpuShare = (processCpu() - cpu) / elapsed * 100;
    t.framesPerSecond = counter.frames / elapsed;
    return t;
}

qint64 rowsIn(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    qint64 rows = 0;
    for (QByteArray piece = f.read(1 << 20); !piece.isEmpty(); piece = f.read(1 << 20))
        rows += piece.count('\n');
    return rows;
}

// The two minutes before now at the cable's rate, through the classifier
// step of a record of their own; returns how many readings.
std::uint64_t fillTwoMinutes(SignalBuffer& buffer, const Clock& clock)
{
    const double now = clock.epochSeconds();
    const int readings = int(CableLinesPerSecond * SignalView::SpanSeconds);
    MonitoringState state;
    for (int i = 0; i < readings; ++i) {
        const double time = now - SignalView::SpanSeconds + (i + 1) / CableLinesPerSecond;
        const double x = ((i / 88 / 40) % 2 ? 800000 : 300000) + (i % 977) * 5.0;
        const bool end = classifyReading(state, x).has_value();
        buffer.add(x, time, end ? &state : nullptr);
    }
    return std::uint64_t(readings);
}

// Two minutes at the cable's rate into a fresh ring, read by a view.
void printMemory()
{
    const long before = residentKiB();
    SystemClock clock;
    auto buffer = std::make_unique<SignalBuffer>();
    auto view = std::make_unique<SignalView>(*buffer, clock);
    const auto readings = fillTwoMinutes(*buffer, clock);
    view->update();
    const long after = residentKiB();
    out() << "memory, two minutes at 1,440 lines/s (" << readings << " readings): ring "
          << QString::number(double(buffer->memoryBytes()) / 1e6, 'f', 2) << " MB, view "
          << view->bins().size() << " bins and " << view->windows().size()
          << " windows; the process grew by " << QString::number((after - before) / 1024.0, 'f', 2)
          << " MB\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    out();
    const QStringList args = app.arguments();
    int seconds = 10;
    const bool shortRun = args.contains(QStringLiteral("--short"));
    if (shortRun)
        seconds = 2;
    const auto at = args.indexOf(QStringLiteral("--seconds"));
    if (at > 0 && at + 1 < args.size())
        seconds = std::max(1, args.at(at + 1).toInt());

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        out() << "no temporary folder\n";
        return 1;
    }
    sim::SimulatedCushion cushion(std::make_unique<sim::CushionPattern>(), CableLinesPerSecond);
    if (!cushion.isOpen()) {
        out() << "no pseudo-terminal: " << cushion.error() << "\n";
        return 1;
    }

    MonitoringRecord record;
    SystemClock clock;
    SignalBuffer buffer;
    MonitorPipeline::Hooks hooks;
    hooks.tap = [&buffer](double reading, double time, const MonitoringState* windowEnd) {
        buffer.add(reading, time, windowEnd);
    };
    // Two minutes already in the ring, as after a while of recording, so the
    // window draws a full plot from its first frame.
    const std::uint64_t before = fillTwoMinutes(buffer, clock);
    Recorder* recording = nullptr; // set before the threads start
    MonitorPipeline pipeline(
        record, clock, [&recording] { recording->wake(); }, std::move(hooks));
    Recorder recorder(pipeline);
    recording = &recorder;
    SensorLink link(pipeline);
    recorder.start();
    link.start();
    QString error;
    if (!link.connectPort(cushion.devicePath(), &error)) {
        out() << "cannot connect: " << error << "\n";
        return 1;
    }
    // The link takes the first byte after a silence as a line's start.
    runEvents(200);
    if (!cushion.start()) {
        out() << "the cushion does not start\n";
        return 1;
    }
    SignalWindow window(buffer, clock);
    FrameCounter counter;
    window.plot()->installEventFilter(&counter);
    runEvents(1000);

    out() << "signal window at " << CableLinesPerSecond << " lines/s, turns of " << seconds
          << " s, processor time of the program (cushion thread included) as a share of one "
             "core:\n";
    double closed = 0;
    double open = 0;
    double frames = 0;
    const int turns = 2;
    for (int i = 0; i < turns; ++i) {
        const Turn c = runTurn(window, counter, false, seconds);
        const Turn o = runTurn(window, counter, true, seconds);
        out() << "  closed " << QString::number(c.cpuShare, 'f', 2) << " %, open "
              << QString::number(o.cpuShare, 'f', 2) << " % ("
              << QString::number(o.framesPerSecond, 'f', 1) << " frames/s)\n";
        out().flush();
        closed += c.cpuShare / turns;
        open += o.cpuShare / turns;
        frames += o.framesPerSecond / turns;
    }
    window.hide();
    cushion.stop();
    const std::uint64_t sent = cushion.linesWritten();
    link.disconnectPort();
    link.stop();
    recorder.stop();
    const qint64 rows = rowsIn(pipeline.recordingFile());

    out() << "window closed: " << QString::number(closed, 'f', 2) << " % of one core\n";
    out() << "window open: " << QString::number(open, 'f', 2) << " % of one core, "
          << QString::number(frames, 'f', 1) << " frames/s\n";
    out() << "the window's cost: " << QString::number(open - closed, 'f', 2)
          << " % of one core (limit 5 %)\n";
    out() << "lines sent " << sent << ", rows recorded " << rows << ", readings in the ring "
          << buffer.readingsAdded() - before << "\n";
    printMemory();
    out().flush();
    if (rows != qint64(sent) || buffer.readingsAdded() - before != sent) {
        out() << "FAILED: a reading was lost\n";
        return 1;
    }
    return 0;
}
