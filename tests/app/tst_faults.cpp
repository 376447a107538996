// Faults through the whole program in a child process, with a
// pseudo-terminal as the cushion, each case checking the recording file row
// by row: interrupt and window close under a full-speed feed, a kill in the
// middle of a feed and the start after it, Connect/Disconnect cycles against
// a streaming device, an unplugged device coming back during a feed, garbage
// between good lines, and a disk that fills and has room again.
//
// The child is this test binary in its child role, which runs the real
// Application with the cushion's path as the only port and connects at once.
#include "app/application.h"
#include "app/interrupt.h"
#include "base/diagnostics.h"
#include "gui/mainwindow.h"
#include "gui/portpanel.h"
#include "oneport.h"
#include "recordingrows.h"
#include "sensor/portconnection.h"
#include "sensor/serialports.h"
#include "streamingdevice.h"
#include "tools/sim/pseudoterminal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace zelto;
using zelto::sim::PseudoTerminal;

namespace {

// The child role. Modes: "run" (until interrupted or killed), "close <ms>"
// (closes its main window that long after connecting), "cycles <n>"
// (Disconnect and Connect again n times, 100 ms apart).
int runChild(int argc, char** argv)
{
    const QString port = QString::fromLocal8Bit(argv[2]);
    const QString mode = QString::fromLatin1(argv[3]);
    const int arg = argc > 4 ? QByteArray(argv[4]).toInt() : 0;
    installInterruptHandler();
    QApplication qapp(argc, argv);
    AppOptions options;
    options.ports = std::make_shared<OnePort>(port);
    options.started = [&](Application& app) {
        app.portPanel().choosePort(1);
        app.portPanel().toggleConnection();
        errorLine(QByteArray("ready ")
            + (app.connection().isConnected() ? app.connection().recordingFile().toUtf8()
                                              : QByteArray("not connected")));
        if (mode == QLatin1String("close")) {
            QTimer::singleShot(arg, &app.root(), [&app] { app.root().close(); });
        } else if (mode == QLatin1String("cycles")) {
            auto* timer = new QTimer(&app.root());
            auto* toggles = new int(0);
            QObject::connect(timer, &QTimer::timeout, &app.root(), [&app, timer, toggles, arg] {
                app.portPanel().toggleConnection();
                if (++*toggles == 2 * arg) {
                    timer->stop();
                    delete toggles;
                    errorLine(QByteArray("cycles done ")
                        + (app.connection().isConnected() ? "connected" : "idle"));
                }
            });
            timer->start(100);
        }
    };
    Application app(qapp, std::move(options));
    return app.exec();
}

// The child as seen from the test: its standard error (where it says
// "ready") and output go to files, so a full pipe can never hold it up.
class Child {
public:
    Child(
        const QString& workDir, const QString& logDir, const QString& port, const QStringList& mode)
        : m_err(QDir(logDir).filePath(QStringLiteral("err-%1.txt").arg(++s_count)))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZELTO_INSTANCE_DIR"), QDir(logDir).filePath("instance"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(workDir);
        m_process.setStandardOutputFile(QDir(logDir).filePath(QStringLiteral("out.txt")));
        m_process.setStandardErrorFile(m_err);
        m_process.start(QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--child"), port} + mode);
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QByteArray err() const
    {
        QFile f(m_err);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Waits for a line on standard error that starts with `start`; returns
    // the rest of it, or "(not seen)".
    QByteArray waitFor(const QByteArray& start, int ms = 20000)
    {
        QDeadlineTimer deadline(ms);
        do {
            for (const QByteArray& line : err().split('\n')) {
                if (line.startsWith(start))
                    return line.mid(start.size());
            }
            QTest::qWait(50);
        } while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning);
        return QByteArrayLiteral("(not seen)");
    }
    // Only to a running child: a process id of 0 would signal the test's
    // whole process group.
    void signal(int sig)
    {
        if (m_process.processId() > 0)
            ::kill(static_cast<pid_t>(m_process.processId()), sig);
    }
    // The exit status after a normal end, or -1.
    int waitForEnd(int ms = 20000)
    {
        if (!m_process.waitForFinished(ms) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

private:
    static inline int s_count = 0;
    QProcess m_process;
    QString m_err;
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int rowCount(const QString& path)
{
    return completeRowCount(readFile(path));
}

// The rows from `from` on are whole rows of a StreamingDevice, each ended by
// CR LF, none twice, in order, and (with `contiguous`) none left out.
// Returns the first fault, or an empty text.
QString checkRun(const QList<RecordingFileRow>& rows, int from, bool contiguous,
    double* first = nullptr, double* last = nullptr)
{
    double previous = 0;
    for (int i = from; i < rows.size(); ++i) {
        const RecordingFileRow& row = rows[i];
        if (!row.threeFields || row.ending != "\r\n")
            return QStringLiteral("row %1 is not whole: \"%2\"").arg(i).arg(row.text);
        // Every line the device sends has seven digits; a cut or joined
        // one has fewer or more.
        bool ok = false;
        const double v = row.reading.toDouble(&ok);
        if (!ok || v < StreamingDevice::First || v >= 10 * StreamingDevice::First
            || v != std::floor(v))
            return QStringLiteral("row %1 holds a partial line: \"%2\"").arg(i).arg(row.text);
        if (previous != 0 && (contiguous ? v != previous + 1 : v <= previous))
            return QStringLiteral("row %1: %2 after %3").arg(i).arg(v, 0, 'f', 1).arg(previous);
        if (i == from && first)
            *first = v;
        previous = v;
    }
    if (last)
        *last = previous;
    return {};
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void endsUnderFullSpeedFeed_data();
    void endsUnderFullSpeedFeed();
    void killedMidFeedThenStartedAgain();
    void connectCyclesWhileStreaming();
    void unplugAndReturnDuringFeed();
    void garbageBetweenGoodLines();
    void diskFillsThenHasRoomAgain();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFaults::endsUnderFullSpeedFeed_data()
{
    QTest::addColumn<bool>("interrupt");
    QTest::newRow("interrupt signal") << true;
    QTest::newRow("main window closed") << false;
}

void TestFaults::endsUnderFullSpeedFeed()
{
    QFETCH(bool, interrupt);
    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    Child child(m_dir->path(), m_dir->path(), cushion.devicePath(),
        interrupt ? QStringList{"run"} : QStringList{"close", "1500"});
    const QByteArray file = child.waitFor("ready ");
    QVERIFY2(file.startsWith("DATA/"), child.err().constData());
    StreamingDevice device(cushion);
    if (interrupt) {
        QTRY_VERIFY_WITH_TIMEOUT(rowCount(path(file)) >= 5000, 20000);
        child.signal(SIGINT);
    }
    QCOMPARE(child.waitForEnd(), 0);
    device.stop();

    // The device started after Connect: the rows are its lines from the first on.
    const QList<RecordingFileRow> rows = recordingRows(readFile(path(file)));
    double first = 0;
    double last = 0;
    const QString fault = checkRun(rows, 0, true, &first, &last);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(first, double(StreamingDevice::First));
    qInfo("%lld rows, %d lines sent", static_cast<long long>(rows.size()),
        device.next() - StreamingDevice::First);
}

void TestFaults::killedMidFeedThenStartedAgain()
{
    // Both starts must fall into one minute to share the recording file.
    while (QTime::currentTime().second() > 45)
        QTest::qWait(1000);
    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    QByteArray file;
    int resumeAt = 0;
    {
        Child child(m_dir->path(), m_dir->path(), cushion.devicePath(), {"run"});
        file = child.waitFor("ready ");
        QVERIFY2(file.startsWith("DATA/"), child.err().constData());
        StreamingDevice device(cushion);
        QTRY_VERIFY_WITH_TIMEOUT(rowCount(path(file)) >= 5000, 20000);
        child.signal(SIGKILL);
        QCOMPARE(child.waitForEnd(), -1);
        device.stop();
        resumeAt = device.next() + 1000;
    }
    // A kill rarely lands inside the one write of a row; when it did not,
    // the file is cut inside its last row as such a kill leaves it.
    const bool killedInsideARow = !readFile(path(file)).endsWith("\r\n");
    if (!killedInsideARow) {
        QFile recording(path(file));
        QVERIFY(recording.resize(recording.size() - 7));
    }
    const QByteArray before = readFile(path(file));
    const QList<RecordingFileRow> earlier = recordingRows(before);
    QVERIFY(!before.endsWith("\r\n"));
    const QString whole = checkRun(earlier.mid(0, earlier.size() - 1), 0, true);
    QVERIFY2(whole.isEmpty(), qPrintable(whole));

    Child again(m_dir->path(), m_dir->path(), cushion.devicePath(), {"run"});
    QCOMPARE(again.waitFor("ready "), file);
    StreamingDevice device(cushion, resumeAt);
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(path(file)) >= earlier.size() + 1000, 20000);
    again.signal(SIGINT);
    QCOMPARE(again.waitForEnd(), 0);
    device.stop();

    // The earlier rows are there as they were; a cut one is ended; the new
    // rows follow, from the device's first line after the start.
    const QList<RecordingFileRow> rows = recordingRows(readFile(path(file)));
    QVERIFY(rows.size() > earlier.size());
    for (int i = 0; i < earlier.size(); ++i) {
        QCOMPARE(rows[i].text, earlier[i].text);
        QCOMPARE(rows[i].ending, QByteArray("\r\n"));
    }
    double first = 0;
    const QString after = checkRun(rows, earlier.size(), true, &first);
    QVERIFY2(after.isEmpty(), qPrintable(after));
    QCOMPARE(first, double(resumeAt));
    qInfo("%lld rows before the kill (%s), %lld after", static_cast<long long>(earlier.size()),
        killedInsideARow ? "the kill cut the last one" : "the last one cut afterwards",
        static_cast<long long>(rows.size() - earlier.size()));
}

void TestFaults::connectCyclesWhileStreaming()
{
    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    StreamingDevice device(cushion); // streaming before the first Connect
    Child child(m_dir->path(), m_dir->path(), cushion.devicePath(), {"cycles", "20"});
    const QByteArray file = child.waitFor("ready ");
    QVERIFY2(file.startsWith("DATA/"), child.err().constData());
    QCOMPARE(child.waitFor("cycles done ", 60000), QByteArray("connected"));
    const int rowsAtEnd = rowCount(path(file));
    QTRY_VERIFY(rowCount(path(file)) > rowsAtEnd + 100);
    child.signal(SIGINT);
    QCOMPARE(child.waitForEnd(), 0);
    device.stop();

    const QList<RecordingFileRow> rows = recordingRows(readFile(path(file)));
    const QString fault = checkRun(rows, 0, false);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    qInfo("%lld rows over 21 connections", static_cast<long long>(rows.size()));
}

void TestFaults::unplugAndReturnDuringFeed()
{
    // The program opens the cushion through a link, which points at a new
    // terminal once the device is back.
    const QString port = path(QStringLiteral("cushion"));
    auto cushion = std::make_unique<PseudoTerminal>();
    QVERIFY2(cushion->isOpen(), qPrintable(cushion->error()));
    QVERIFY(QFile::link(cushion->devicePath(), port));
    Child child(m_dir->path(), m_dir->path(), port, {"run"});
    const QByteArray file = child.waitFor("ready ");
    QVERIFY2(file.startsWith("DATA/"), child.err().constData());
    auto device = std::make_unique<StreamingDevice>(*cushion);
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(path(file)) >= 5000, 20000);

    device->stop();
    const int resumeAt = device->next() + 1000;
    QVERIFY(QFile::remove(port));
    cushion->close();

    // Back, and already streaming when the program opens it again.
    cushion = std::make_unique<PseudoTerminal>();
    QVERIFY2(cushion->isOpen(), qPrintable(cushion->error()));
    device = std::make_unique<StreamingDevice>(*cushion, resumeAt);
    QVERIFY(QFile::link(cushion->devicePath(), port));
    const auto rowsOfNewDevice = [&] {
        const QStringList readings = readingColumn(readFile(path(file)));
        return std::count_if(readings.begin(), readings.end(),
            [&](const QString& r) { return r.toDouble() >= resumeAt; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(rowsOfNewDevice() >= 5000, 20000);
    child.signal(SIGINT);
    QCOMPARE(child.waitForEnd(), 0);
    device->stop();

    // Two runs without a gap: the first device's lines up to the unplugging,
    // then the returned device's, none of them partial.
    const QList<RecordingFileRow> rows = recordingRows(readFile(path(file)));
    qsizetype split = 0;
    while (split < rows.size() && rows[split].reading.toDouble() < resumeAt)
        ++split;
    const QString before = checkRun(rows.mid(0, split), 0, true);
    QVERIFY2(before.isEmpty(), qPrintable(before));
    double first = 0;
    const QString fault = checkRun(rows, split, true, &first);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(first >= resumeAt);
    qInfo("%lld rows before unplugging, %lld after the return", static_cast<long long>(split),
        static_cast<long long>(rows.size() - split));
}

void TestFaults::garbageBetweenGoodLines()
{
    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    Child child(m_dir->path(), m_dir->path(), cushion.devicePath(), {"run"});
    const QByteArray file = child.waitFor("ready ");
    QVERIFY2(file.startsWith("DATA/"), child.err().constData());

    QByteArray bytes = "1\r\n";
    bytes += QByteArray("\0\0\0\r\n", 5) + "2\r\n" + QByteArray(3, '\0') + "5\r\n";
    bytes += "3\xff\xfe"
             "1\r\n"
             "\xc3\x28\r\n"
             "4\r\n";
    bytes += QByteArray(200 * 1024, '7') + "\r\n5\r\n";
    bytes += "6\r7\r8\r9\r\n10\r\n";
    QVERIFY(cushion.write(bytes, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(
        readingColumn(readFile(path(file))).value(4), QStringLiteral("10.0"), 20000);
    child.signal(SIGINT);
    QCOMPARE(child.waitForEnd(), 0);
    QCOMPARE(
        readingColumn(readFile(path(file))), (QStringList{"1.0", "2.0", "4.0", "5.0", "10.0"}));
    for (const RecordingFileRow& row : recordingRows(readFile(path(file))))
        QCOMPARE(row.ending, QByteArray("\r\n"));
}

void TestFaults::diskFillsThenHasRoomAgain()
{
    if (::geteuid() != 0)
        QSKIP("a real full disk needs a tmpfs of its own, which only root can mount");
    const QString disk = path(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64m") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs at %1: %2")
                             .arg(disk, QString::fromLocal8Bit(std::strerror(errno)))));
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(disk)};

    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    Child child(disk, m_dir->path(), cushion.devicePath(), {"run"});
    const QByteArray file = child.waitFor("ready ");
    QVERIFY2(file.startsWith("DATA/"), child.err().constData());
    const QString recording = QDir(disk).filePath(QString::fromUtf8(file));
    StreamingDevice device(cushion);
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(recording) >= 5000, 20000);

    // Fill what is left; the kernel answers the program's writes with ENOSPC.
    {
        QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        const QByteArray small(512, 'x');
        while (filler.write(small) == small.size() && filler.flush()) { }
    }
    struct statvfs fs { };
    QCOMPARE(::statvfs(QFile::encodeName(disk).constData(), &fs), 0);
    QCOMPARE(fs.f_bavail, fsblkcnt_t(0));
    QVERIFY2(child.waitFor("recording: cannot write", 10000) != "(not seen)", child.err());
    QTest::qWait(1000); // readings keep coming while nothing can be written

    QVERIFY(QFile::remove(QDir(disk).filePath(QStringLiteral("filler"))));
    QTest::qWait(500);
    device.stop();
    const double lastSent = device.next() - 1;
    QVERIFY2(child.waitFor("recording: writing works again", 10000) != "(not seen)", child.err());
    QTRY_VERIFY_WITH_TIMEOUT(
        readingColumn(readFile(recording)).value(rowCount(recording) - 1).toDouble() == lastSent,
        30000);
    child.signal(SIGINT);
    QCOMPARE(child.waitForEnd(), 0);

    // Every line the device sent is a whole row, in order, none missing.
    const QList<RecordingFileRow> rows = recordingRows(readFile(recording));
    double first = 0;
    double last = 0;
    const QString fault = checkRun(rows, 0, true, &first, &last);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(first, double(StreamingDevice::First));
    QCOMPARE(last, lastSent);
    qInfo("%lld rows, all of them on disk", static_cast<long long>(rows.size()));
}

int main(int argc, char** argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
