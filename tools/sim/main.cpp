// zelto-sim: a simulated cushion on a pseudo-terminal. Prints the device path
// as its first line on standard output and sends readings until interrupted.

#include "base/diagnostics.h"
#include "tools/sim/cushionpattern.h"
#include "tools/sim/simulatedcushion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <unistd.h>

using namespace zelto;
using namespace zelto::sim;

namespace {

constexpr double HighestRate = 1000000;

// Read end first, write end second; global because the signal handler gets no context pointer.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed. errno is
// restored because the interrupted code may not have read its own value yet. A write that fails on
// a full pipe loses nothing, since the bytes already waiting there wake the event loop.
void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// SIGINT and SIGTERM end the event loop from the signal handler through a
// pipe, so that main() can stop the sending thread and return 0.
bool installSignalHandlers()
{
    // The pipe has to exist before a handler can write to it. Non-blocking mode keeps the handler
    // from stalling on a full pipe and lets the draining loop in main() end once the pipe is
    // empty.
    if (::pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0
        && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// Returns exit status 2 so that main() can report and leave in one statement; failures to set up
// the signals or the terminal return 1 instead.
int fail(const QString& message)
{
    errorLine(QStringLiteral("zelto-sim: %1").arg(message));
    return 2;
}

int failOption(const QString& message)
{
    fail(message);
    errorLine(QByteArrayLiteral("Try 'zelto-sim --help' for more information."));
    return 2;
}

} // namespace

// Checks the options and builds the source before it sets up signals and the terminal, so a bad
// command line ends before a device exists.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelto-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated seat cushion. Opens a pseudo-terminal, prints its device path "
                       "as the first line on standard output, and sends one reading per line "
                       "(decimal text and CR LF) until interrupted. Without --replay it sends a "
                       "built-in pattern: sitting, a short stand, sitting, and a stand long enough "
                       "to count as a break, over and over."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption rateOption(QStringLiteral("rate"),
        QStringLiteral("Lines per second (default %1).").arg(DefaultLinesPerSecond),
        QStringLiteral("lines per second"));
    const QCommandLineOption replayOption(QStringLiteral("replay"),
        QStringLiteral("Send the reading column of a recording file instead of the pattern."),
        QStringLiteral("recording file"));
    const QCommandLineOption loopOption(QStringLiteral("loop"),
        QStringLiteral("With --replay: start again at the end of the file."));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
        QStringLiteral("Seed of the pattern's noise (default %1).").arg(DefaultSeed),
        QStringLiteral("n"));
    parser.addOptions({rateOption, replayOption, loopOption, seedOption});

    // parse() rather than process(), which would print its own message and exit on an error; this
    // way a bad option goes through failOption(). --help therefore needs its own check below.
    if (!parser.parse(QCoreApplication::arguments()))
        return failOption(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty())
        return failOption(QStringLiteral("unexpected argument \"%1\"")
                              .arg(parser.positionalArguments().constFirst()));

    double rate = DefaultLinesPerSecond;
    if (parser.isSet(rateOption)) {
        bool ok = false;
        const QString text = parser.value(rateOption);
        rate = text.toDouble(&ok);
        if (!ok || !std::isfinite(rate) || rate <= 0 || rate > HighestRate)
            return failOption(
                QStringLiteral("--rate needs a number of lines per second above 0 and at "
                               "most %1, not \"%2\"")
                    .arg(HighestRate, 0, 'f', 0)
                    .arg(text));
    }
    if (parser.isSet(loopOption) && !parser.isSet(replayOption))
        return failOption(QStringLiteral("--loop works only with --replay"));
    if (parser.isSet(seedOption) && parser.isSet(replayOption))
        return failOption(
            QStringLiteral("--seed works only with the built-in pattern, not with --replay"));

    std::unique_ptr<ReadingSource> source;
    if (parser.isSet(replayOption)) {
        QString error;
        auto readings = ReplaySource::readRecording(parser.value(replayOption), &error);
        if (!readings)
            return fail(error);
        // A file of blank lines parses successfully to an empty list, so emptiness is checked
        // apart from failure.
        if (readings->empty())
            return fail(QStringLiteral("%1 holds no readings").arg(parser.value(replayOption)));
        source = std::make_unique<ReplaySource>(std::move(*readings), parser.isSet(loopOption));
    } else {
        std::uint64_t seed = DefaultSeed;
        if (parser.isSet(seedOption)) {
            bool ok = false;
            const QString text = parser.value(seedOption);
            seed = text.toULongLong(&ok);
            if (!ok)
                return failOption(
                    QStringLiteral("--seed needs a whole number from 0 to %1, not \"%2\"")
                        .arg(std::numeric_limits<std::uint64_t>::max())
                        .arg(text));
        }
        source = std::make_unique<CushionPattern>(seed);
    }

    // A signal that arrives between here and exec() is not lost: its byte waits in the pipe until
    // the notifier sees it.
    if (!installSignalHandlers()) {
        errorLine(QStringLiteral("zelto-sim: cannot install the signal handlers: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        // Drains the pipe until read() finds it empty, since leftover bytes would trigger the
        // notifier again.
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) { }
        QCoreApplication::quit();
    });

    SimulatedCushion cushion(std::move(source), rate);
    if (!cushion.isOpen()) {
        errorLine(
            QStringLiteral("zelto-sim: cannot open a pseudo-terminal: %1").arg(cushion.error()));
        return 1;
    }
    // Set before start(), because the sending thread calls it without holding a lock. Each reading
    // taken has been counted as either written or dropped by then, so the sum is the number
    // replayed: 990 written and 10 dropped give 1000.
    cushion.setExhaustedHandler([&cushion] {
        errorLine(QStringLiteral("zelto-sim: replay finished after %1 readings; the device stays "
                                 "open until interrupted")
                      .arg(cushion.linesWritten() + cushion.linesDropped()));
    });

    diagnosticLine(cushion.devicePath());
    errorLine(QStringLiteral("zelto-sim: sending %1 lines per second on %2; Ctrl+C ends it")
                  .arg(rate)
                  .arg(cushion.devicePath()));
    // The result can be ignored: the terminal is open, the source is set, the rate was checked
    // above and nothing has started the thread yet.
    cushion.start();

    const int status = QCoreApplication::exec();
    // Joins the sending thread while everything its handler uses still exists.
    cushion.stop();
    return status;
}
