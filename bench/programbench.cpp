// The whole program as a participant runs it, with its window showing (the
// offscreen platform unless QT_QPA_PLATFORM says otherwise), connected to a
// pseudo-terminal fed like the cable: 1,440 lines a second, one line per
// write. Beside it, in the same moments, `cat` copies the same lines from a
// pseudo-terminal of its own. Prints the program's processor time against
// `cat`'s, each row's time against its line's sending, lost readings, and how
// long pressing Connect and Disconnect held the UI thread.
//
//   bench_program [seconds]     20 s unless given
#include "app/application.h"
#include "app/interrupt.h"
#include "gui/portpanel.h"
#include "sensor/serialports.h"
#include "tools/sim/oneport.h"
#include "tools/sim/pseudoterminal.h"

#include "catcopy.h"
#include "threadtimes.h"

#include <QApplication>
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zelto;
using Steady = std::chrono::steady_clock;

namespace {

// A quarter is exact in binary, so counting up by 1 stays exact and the comparison with `expected`
// needs no tolerance.
constexpr double FirstReading = 300000.25;
constexpr int CableLinesPerSecond = 1440;

// Serves the wall clock and the processor-time clocks alike; with the thread clock it measures
// only the thread that calls it.
double clockSeconds(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double millisecondsSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// The cast drops the quarter and the text puts it back: line(2) is 300002.25 followed by CR LF.
QByteArray line(qint64 i)
{
    return QByteArray::number(qint64(FirstReading) + i) + ".25\r\n";
}

// Filled by the UI thread and the feeder without a lock; the main thread reads the results only
// after feeder.join().
struct Run {
    qint64 fed = 0;
    double seconds = 0;
    double programCpu = 0;              // the feeding thread excluded
    QMap<QByteArray, double> threadCpu; // by thread name, the feeding thread excluded
    double catCpu = 0;
    double connectMs = 0;
    double disconnectMs = 0;
    // Epoch seconds by line number, sized before the feeder starts so that no write reallocates
    // it.
    std::vector<double> sentAt;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The figures go to standard output; the program's own diagnostic lines
    // are sent to /dev/null.
    FILE* figures = fdopen(dup(STDOUT_FILENO), "w");
    const int devNull = ::open("/dev/null", O_WRONLY);
    // Only descriptor 1 is redirected; `figures` holds a duplicate made before, which still leads
    // to the real output.
    dup2(devNull, STDOUT_FILENO);
    QTextStream out(figures);

    // Text that is not a number gives 0 from atoi and is raised to 1 second.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // Forks, so it comes before QApplication and the feeder: a forked child keeps only the calling
    // thread.
    CatCopy cat;
    installInterruptHandler();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    sim::PseudoTerminal cushion;

    Run run;
    // The default 20 s gives 20 * 1440 = 28,800 lines, each with a slot for its sending time.
    run.fed = qint64(seconds) * CableLinesPerSecond;
    run.sentAt.resize(size_t(run.fed));
    std::thread feeder;
    QString file;

    AppOptions options;
    options.ports = std::make_shared<OnePort>(cushion.devicePath());
    options.started = [&](Application& application) {
        application.portPanel().choosePort(1);
        const auto pressed = Steady::now();
        application.portPanel().toggleConnection();
        run.connectMs = millisecondsSince(pressed);
        // Kept in a local of main because the file is read after the Application is destroyed.
        file = application.recordingFile();
        // Feeding has a thread of its own, so the event loop stays free to run the program being
        // measured.
        feeder = std::thread([&] {
            // Set before the first threadTimes() call, because the loop below leaves this thread
            // out by its name.
            pthread_setname_np(pthread_self(), "feeder");
            const QMap<QByteArray, double> threads0 = threadTimes();
            const double cpu0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
            const double feederCpu0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
            const auto start = Steady::now();
            const auto period = std::chrono::nanoseconds(1'000'000'000 / CableLinesPerSecond);
            for (qint64 i = 0; i < run.fed; ++i) {
                std::this_thread::sleep_until(start + period * i);
                const QByteArray bytes = line(i);
                // The wall clock, because the rows carry epoch times; taken before the write, so
                // the delay includes the write itself.
                run.sentAt[size_t(i)] = clockSeconds(CLOCK_REALTIME);
                cushion.write(bytes);
                cat.write(bytes);
            }
            // The last rows reach the file within the recorder's gathering time.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Includes the 300 ms wait; the percentages printed below are shares of this whole
            // span.
            run.seconds = std::chrono::duration<double>(Steady::now() - start).count();
            // If the process used 2.0 s and the feeder 0.5 s of it, 1.5 s is the program's. `cat`
            // is a separate process and is not in either figure.
            run.programCpu = (clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0)
                - (clockSeconds(CLOCK_THREAD_CPUTIME_ID) - feederCpu0);
            const QMap<QByteArray, double> threads1 = threadTimes();
            // A thread that was not there at the first reading counts from 0, since value()
            // returns 0 for a missing key.
            for (auto it = threads1.cbegin(); it != threads1.cend(); ++it) {
                if (it.key() != "feeder")
                    run.threadCpu[it.key()] = it.value() - threads0.value(it.key());
            }
            // Widgets belong to the UI thread, so the second press and the close are queued to its
            // event loop instead of being called from the feeder.
            QMetaObject::invokeMethod(
                &app,
                [&] {
                    const auto pressedAgain = Steady::now();
                    application.portPanel().toggleConnection();
                    run.disconnectMs = millisecondsSince(pressedAgain);
                    application.close();
                },
                Qt::QueuedConnection);
        });
    };
    int status = 0;
    {
        // The inner block destroys the Application before `cat` is ended and the recording file is
        // read.
        Application application(app, std::move(options));
        status = application.exec();
    }
    feeder.join();
    // This covers the whole life of `cat` from the fork, while the program's figure starts with
    // the feed.
    run.catCpu = cat.finish();

    // The recording file against what was sent.
    QFile rows(file);
    rows.open(QIODevice::ReadOnly);
    std::vector<double> delays;
    qint64 count = 0;
    qint64 outOfOrder = 0;
    double expected = FirstReading;
    for (const QByteArray& row : rows.readAll().split('\n')) {
        if (row.isEmpty())
            continue;
        char* after = nullptr;
        // strtod leaves `after` at the separator behind the time; the + 1 below steps over it to
        // the reading.
        const double time = std::strtod(row.constData(), &after);
        const double reading = std::strtod(after + 1, nullptr);
        if (reading < expected)
            ++outOfOrder;
        // Going on from the row just read keeps one gap or step back from marking the rows after
        // it. Readings ending in 0, 2, 1, 3 count one row out of order, the 1.
        expected = reading + 1;
        // A reading outside the range fed has no sending time, so it adds no delay but still
        // counts as a row.
        const auto index = qint64(reading - FirstReading);
        if (index >= 0 && index < run.fed)
            delays.push_back((time - run.sentAt[size_t(index)]) * 1000);
        ++count;
    }
    std::sort(delays.begin(), delays.end());
    // Relies on the sort above. With 28,800 delays the 99th percentile is element 28,512; the min
    // keeps the index inside the vector.
    const auto percentile = [&](int p) {
        return delays.empty() ? 0.0 : delays[std::min(delays.size() - 1, delays.size() * p / 100)];
    };

    out << "whole program, window showing (" << qgetenv("QT_QPA_PLATFORM") << "), "
        << CableLinesPerSecond << " lines/s, one line per write, " << seconds << " s\n";
    out << QStringLiteral("  program: %1 s of processor time (%2 % of one core); cat beside "
                          "it: %3 s (%4 %); program/cat: %5\n")
               .arg(run.programCpu, 0, 'f', 3)
               .arg(100 * run.programCpu / run.seconds, 0, 'f', 2)
               .arg(run.catCpu, 0, 'f', 3)
               .arg(100 * run.catCpu / run.seconds, 0, 'f', 2)
               .arg(run.programCpu / run.catCpu, 0, 'f', 2);
    out << "  per thread (% of one core):";
    for (auto it = run.threadCpu.cbegin(); it != run.threadCpu.cend(); ++it) {
        out << QStringLiteral(" %1 %2")
                   .arg(it.key() == "main" ? QStringLiteral("UI") : QString::fromUtf8(it.key()))
                   .arg(100 * it.value() / run.seconds, 0, 'f', 2);
        if (std::next(it) != run.threadCpu.cend())
            out << ',';
    }
    out << "\n";
    out << QStringLiteral("  row time after the line was sent: median %1 ms, 99th percentile "
                          "%2 ms, max %3 ms\n")
               .arg(percentile(50), 0, 'f', 3)
               .arg(percentile(99), 0, 'f', 3)
               .arg(delays.empty() ? 0.0 : delays.back(), 0, 'f', 3);
    out << QStringLiteral("  readings fed %1, rows %2, lost %3, out of order %4\n")
               .arg(run.fed)
               .arg(count)
               .arg(run.fed - count)
               .arg(outOfOrder);
    out << QStringLiteral("  Connect held the UI thread %1 ms, Disconnect %2 ms\n")
               .arg(run.connectMs, 0, 'f', 1)
               .arg(run.disconnectMs, 0, 'f', 1);
    out.flush();
    // Success needs a zero exit status from the application, as many rows as lines fed and none
    // out of order; the timings do not affect it.
    return status == 0 && count == run.fed && outOfOrder == 0 ? 0 : 1;
}
