// Prints how many device lines per second go through LineSplitter and
// parseDeviceLine, and how many classifier steps per second run under the
// record guard. The real link carries about 1,500 lines per second.

#include "monitor/classifier.h"
#include "monitor/monitoringrecord.h"
#include "sensor/lineparser.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdio>

using namespace zelto;

namespace {

constexpr int Lines = 3000000;

// Builds the input before any timer starts, so making it costs the figures nothing.
QByteArray typicalStream()
{
    QByteArray stream;
    // Each line takes 11 bytes, so 12 per line leaves room to spare and the array never grows
    // while it is filled.
    stream.reserve(Lines * 12);
    for (int i = 0; i < Lines; ++i) {
        // "301234.56\r\n" with the last digits varying, as a real sensor's would.
        stream += "3012";
        // Units come before tens: i = 12 gives "301221.56", and the lines repeat after 100.
        stream += char('0' + i % 10);
        stream += char('0' + (i / 10) % 10);
        stream += ".56\r\n";
    }
    return stream;
}

// `chunk` must be above zero, or the loop never advances. A size that is no multiple of 11 cuts
// lines apart: the first 64 bytes hold five lines and nine bytes of the sixth.
void splitAndParse(const QByteArray& stream, qsizetype chunk)
{
    LineSplitter splitter;
    long long good = 0;
    long long failed = 0;
    double sum = 0;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        splitter.feed(
            QByteArrayView(stream).sliced(at, qMin(chunk, stream.size() - at)),
            [&](QByteArrayView line) {
                if (const auto reading = parseDeviceLine(line)) {
                    ++good;
                    // Printing the sum keeps the compiler from dropping the parse, and equal sums
                    // show that both chunk sizes gave the same readings.
                    sum += *reading;
                } else {
                    ++failed;
                }
            },
            [&] { ++failed; });
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("split+parse, chunks of %6lld bytes: %lld lines in %.3f s = %.0f lines/s"
                " (%lld failed, checksum %.2f)\n",
        static_cast<long long>(chunk), good + failed, seconds, (good + failed) / seconds, failed,
        sum);
}

void parseOnly(const QByteArray& stream)
{
    long long lines = 0;
    double sum = 0;
    QElapsedTimer timer;
    timer.start();
    // The step of 11 must match the line length typicalStream() writes; each view includes the
    // "\r\n". A line that fails to parse still counts but is missing from the sum.
    for (qsizetype at = 0; at < stream.size(); at += 11) {
        if (const auto reading = parseDeviceLine(QByteArrayView(stream).sliced(at, 11)))
            sum += *reading;
        ++lines;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("parse only:                          %lld lines in %.3f s = %.0f lines/s"
                " (checksum %.2f)\n",
        lines, seconds, lines / seconds, sum);
}

void classifierSteps()
{
    MonitoringRecord record;
    long long windowEnds = 0;
    long long lineBytes = 0;
    QElapsedTimer timer;
    timer.start();
    // The level changes every 8800 readings: x is 300799 at i = 8799 and 800800 at i = 8800.
    for (int i = 0; i < Lines; ++i) {
        // Alternating sitting and standing stretches so that every branch runs.
        const double x = (i / 8800) % 2 ? 800000.0 + i % 1000 : 300000.0 + i % 1000;
        // Entering the guard for each reading, not once around the loop, makes its cost part of
        // the figure.
        const auto end = record.with([x](MonitoringState& s) { return classifyReading(s, x); });
        if (end) {
            ++windowEnds;
            lineBytes += end->diagnostic.size();
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("classifier steps under the guard:    %d steps in %.3f s = %.0f steps/s"
                " (%lld window ends, %lld diagnostic bytes)\n",
        Lines, seconds, Lines / seconds, windowEnds, lineBytes);
}

} // namespace

int main()
{
    const QByteArray stream = typicalStream();
    splitAndParse(stream, 64);
    splitAndParse(stream, 64 * 1024);
    parseOnly(stream);
    classifierSteps();
    return 0;
}
