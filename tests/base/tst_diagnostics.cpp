// Diagnostic lines through the background writer: every line in order while
// the output takes them, and no caller held up by an output that nobody
// reads.
#include "base/diagnostics.h"

#include "outputcapture.h"
#include "stdoutpipe.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace zelto;

namespace {

QByteArray numberedLine(int thread, int i)
{
    return QByteArray("thread ") + QByteArray::number(thread) + " line " + QByteArray::number(i);
}

// Runs `calls` on another thread; returns how long they took, or -1 when
// they did not return within five seconds.
qint64 timeOnThread(std::function<void()> calls)
{
    std::promise<qint64> took;
    std::future<qint64> result = took.get_future();
    std::thread([calls = std::move(calls), took = std::move(took)]() mutable {
        QElapsedTimer timer;
        timer.start();
        calls();
        took.set_value(timer.elapsed());
    }).detach();
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        return -1;
    return result.get();
}

qint64 sendFromThread(int count)
{
    return timeOnThread([count] {
        for (int i = 0; i < count; ++i)
            diagnosticLine(numberedLine(0, i));
    });
}

// The lines read are whole lines that were sent, in the order sent, none
// twice; returns how many, or -1.
int checkInOrder(const QByteArray& bytes)
{
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        return -1;
    const QList<QByteArray> lines
        = bytes.isEmpty() ? QList<QByteArray>() : bytes.chopped(1).split('\n');
    int previous = -1;
    for (const QByteArray& line : lines) {
        bool ok = false;
        const int i = line.mid(14).toInt(&ok);
        if (!ok || i <= previous || line != numberedLine(0, i)) {
            qWarning("after line %d: %s", previous, line.constData());
            return -1;
        }
        previous = i;
    }
    return int(lines.size());
}

} // namespace

class TestDiagnostics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyLineInOrder_data();
    void everyLineInOrder();
    void unreadOutputHoldsUpNoCaller();
    void stopReturnsWhileTheOutputIsBlocked();
};

void TestDiagnostics::initTestCase()
{
    failWritesToClosedOutputs();
}

void TestDiagnostics::everyLineInOrder_data()
{
    QTest::addColumn<bool>("toStderr");
    QTest::newRow("standard output") << false;
    QTest::newRow("standard error") << true;
}

// Four threads at once, each line byte for byte and each thread's lines in
// the order sent. The threads wait for the output now and then, as an output
// that drains keeps the queue short.
void TestDiagnostics::everyLineInOrder()
{
    QFETCH(bool, toStderr);
    OutputCapture capture(toStderr ? OutputCapture::Stream::Stderr : OutputCapture::Stream::Stdout);
    constexpr int Threads = 4;
    constexpr int PerThread = 3000; // more than the queue holds, in all
    constexpr int Burst = 500;
    {
        DiagnosticWriter writer;
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([t, toStderr] {
                for (int i = 0; i < PerThread; ++i) {
                    const QByteArray line = numberedLine(t, i) + " caf\xc3\xa9,\t\"x\"";
                    if (toStderr)
                        errorLine(line);
                    else
                        diagnosticLine(line);
                    if (i % Burst == Burst - 1)
                        flushDiagnostics();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QVERIFY(flushDiagnostics());
    }
    const QByteArray bytes = capture.bytes();
    QVERIFY(bytes.endsWith('\n'));
    int next[Threads] = {};
    for (const QByteArray& line : bytes.chopped(1).split('\n')) {
        if (line.startsWith("Q")) // Qt Test's own messages
            continue;
        const int t = line.mid(7, 1).toInt();
        QCOMPARE(line, numberedLine(t, next[t]) + " caf\xc3\xa9,\t\"x\"");
        ++next[t];
    }
    for (int t = 0; t < Threads; ++t)
        QCOMPARE(next[t], PerThread);
}

// Standard output is a pipe that nobody reads: the calls return at once, the
// lines past the queue are dropped, and once the pipe is read again the
// others come out in order and standard error says how many were dropped.
void TestDiagnostics::unreadOutputHoldsUpNoCaller()
{
    constexpr int Sent = 20000;
    StderrCapture err;
    StdoutPipe out;
    QVERIFY(out.isOpen());
    DiagnosticWriter writer;

    const qint64 took = sendFromThread(Sent);
    if (took < 0) {
        // Qt Test reports on standard output.
        out.restore();
        QFAIL("the calls waited for the output");
    }

    // The pipe is read again.
    QElapsedTimer timer;
    timer.start();
    while (!flushDiagnostics(std::chrono::milliseconds(20)) && timer.elapsed() < 10000)
        out.drain();
    out.drain();
    writer.stop();
    out.restore();

    QVERIFY2(took < 2000, qPrintable(QString::number(took)));
    const int received = checkInOrder(out.read());
    QVERIFY2(received >= int(DiagnosticWriter::QueueLimit), qPrintable(QString::number(received)));
    QVERIFY(received < Sent);
    QCOMPARE(err.lines(),
        QStringList{QStringLiteral(
            "diagnostics: %1 lines were not written to standard output: it was not being read")
                        .arg(Sent - received)});
    qInfo("%d lines sent in %lld ms; %d written once the pipe was read, %d dropped", Sent, took,
        received, Sent - received);
}

// At the end of the program an output blocked for good holds nothing up:
// what it did not take is counted on standard error.
void TestDiagnostics::stopReturnsWhileTheOutputIsBlocked()
{
    constexpr int Sent = 20000;
    StderrCapture err;
    StdoutPipe out;
    QVERIFY(out.isOpen());
    auto writer = std::make_unique<DiagnosticWriter>();
    const qint64 sending = sendFromThread(Sent);

    QElapsedTimer timer;
    timer.start();
    writer->stop(std::chrono::milliseconds(200));
    const qint64 stopping = timer.elapsed();
    const QStringList told = err.lines();
    // Later lines for the blocked output are dropped, not written at once.
    const qint64 later = timeOnThread([] { diagnosticLine(QByteArrayLiteral("after the end")); });
    errorLine(QByteArrayLiteral("standard error still works"));

    // The blocked write goes through once the pipe is read.
    out.restore();
    QElapsedTimer quiet;
    quiet.start();
    timer.restart();
    while (quiet.elapsed() < 300 && timer.elapsed() < 5000) {
        if (!out.drain().isEmpty())
            quiet.restart();
        QThread::msleep(10);
    }
    // Qt Test reports on standard output, so only from here on.
    QVERIFY(sending >= 0);
    QVERIFY2(stopping < 2000, qPrintable(QString::number(stopping)));
    QVERIFY(later >= 0);
    QVERIFY(!out.read().contains("after the end"));
    // The count takes in the lines of that write, which a process that ends
    // never writes.
    const int received = checkInOrder(out.read());
    QVERIFY2(received > 0, out.read().right(200).constData());
    QCOMPARE(told.size(), 1);
    const QRegularExpression note(QStringLiteral(
        "^diagnostics: (\\d+) lines were not written to standard output: it was not being read$"));
    const QRegularExpressionMatch match = note.match(told.first());
    QVERIFY2(match.hasMatch(), qPrintable(told.first()));
    const int notWritten = match.captured(1).toInt();
    QVERIFY(notWritten >= Sent - received);
    QVERIFY(notWritten <= Sent - received + int(DiagnosticWriter::QueueLimit));
    QCOMPARE(err.lines().last(), QStringLiteral("standard error still works"));
}

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
