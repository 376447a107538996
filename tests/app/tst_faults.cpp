// Faults through the whole program in a child process, with a
// pseudo-terminal as the cushion, each case checking the recording file row
// by row: interrupt and window close under a full-speed feed, a kill in the
// middle of a feed and the start after it, Connect/Disconnect cycles against
// a streaming device, an unplugged device coming back during a feed, garbage
// between good lines, a disk that fills and has room again, and a standard
// output that nobody reads. A questionnaire saved on a disk that fills after
// its first row checks the questionnaire file the same way.
//
// The child is this test binary in its child role, which runs the real
// Application with the cushion's path as the only port and connects at once.
#include "app/application.h"
#include "app/interrupt.h"
#include "app/singleinstance.h"
#include "base/datafiles.h"
#include "base/diagnostics.h"
#include "gui/mainwindow.h"
#include "gui/portpanel.h"
#include "gui/questionnairewindow.h"
#include "recordingrows.h"
#include "sensor/portconnection.h"
#include "sensor/serialports.h"
#include "streamingdevice.h"
#include "tools/sim/oneport.h"
#include "tools/sim/pseudoterminal.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace zelto;
using zelto::sim::PseudoTerminal;

namespace {

// The child role. Modes: "run" (until interrupted or killed), "close <ms>"
// (closes its main window that long after connecting), "cycles <n>"
// (Disconnect and Connect again n times, 100 ms apart), "answering" (runs
// until interrupted; a later start's request to show the window first
// clicks Refresh, which writes a diagnostic line), "save" (saves the Start
// of Work questionnaire, and again once the file "filler" is gone from its
// working folder, then closes its main window).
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
            + (app.connection().isConnected() ? app.recordingFile().toUtf8()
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
        } else if (mode == QLatin1String("answering")) {
            auto* instance = new SingleInstance(QString(), &app.root());
            QString why;
            if (instance->claim(&why) != SingleInstance::Outcome::First
                || !instance->listen([&app] { app.portPanel().refreshPorts(); }))
                errorLine(QStringLiteral("no instance socket: %1").arg(why));
        } else if (mode == QLatin1String("save")) {
            const auto save = [&app](const char* which) {
                Questionnaires& q = app.questionnaires();
                q.popup()->saveButton()->click();
                errorLine(QByteArray(which) + ' '
                    + (q.popup()
                            ? "kept: " + q.popup()->saveFailureText().toUtf8().replace('\n', " | ")
                            : QByteArray("closed")));
            };
            app.questionnaires().open(QuestionnaireRole::StartOfWork);
            save("first save");
            auto* timer = new QTimer(&app.root());
            QObject::connect(timer, &QTimer::timeout, &app.root(), [&app, timer, save] {
                if (QFile::exists(QStringLiteral("filler")))
                    return;
                timer->stop();
                save("second save");
                app.root().close();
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
    // With `stdoutFd`, the child's standard output is that descriptor.
    Child(const QString& workDir, const QString& logDir, const QString& port,
        const QStringList& mode, int stdoutFd = -1)
        : m_err(QDir(logDir).filePath(QStringLiteral("err-%1.txt").arg(++s_count)))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZELTO_INSTANCE_DIR"), QDir(logDir).filePath("instance"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(workDir);
        m_process.setStandardOutputFile(QDir(logDir).filePath(QStringLiteral("out.txt")));
        m_process.setStandardErrorFile(m_err);
        if (stdoutFd >= 0)
            m_process.setChildProcessModifier([stdoutFd] { ::dup2(stdoutFd, STDOUT_FILENO); });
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
        for (;;) {
            // A child that has ended wrote all it will write.
            const bool ended = m_process.state() == QProcess::NotRunning;
            for (const QByteArray& line : err().split('\n')) {
                if (line.startsWith(start))
                    return line.mid(start.size());
            }
            if (ended || deadline.hasExpired())
                return QByteArrayLiteral("(not seen)");
            QTest::qWait(50);
        }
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
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(ms))
            return -1;
        if (m_process.error() == QProcess::FailedToStart
            || m_process.exitStatus() != QProcess::NormalExit)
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

// A tmpfs of the test's own, so the disk can really fill; unmounted at the
// end. Only root can mount one.
class SmallDisk {
public:
    explicit SmallDisk(const QString& path)
        : m_at(QFile::encodeName(path))
    {
        if (!QDir().mkpath(path)) {
            m_failure = QStringLiteral("cannot make %1").arg(path);
        } else if (::mount("tmpfs", m_at.constData(), "tmpfs", 0, "size=64m") != 0) {
            m_failure = QStringLiteral("cannot mount a tmpfs at %1: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            m_mounted = true;
        }
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Why it is not there, or empty.
    QString failure() const { return m_failure; }

private:
    QByteArray m_at;
    bool m_mounted = false;
    QString m_failure;
};

// Fills what is left of the disk under `folder` into its file "filler"; the
// kernel then answers writes that need a new block with ENOSPC. Returns
// whether no block is left.
bool fillDisk(const QString& folder)
{
    {
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        const QByteArray small(512, 'x');
        while (filler.write(small) == small.size() && filler.flush()) { }
    }
    struct statvfs fs { };
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_bavail == 0;
}

// Asks the child over its instance socket to show its window, as a second
// start does; returns the milliseconds until it answered, or -1 when it did
// not answer within five seconds.
qint64 askToShowWindow(const QString& instanceFolder)
{
    QElapsedTimer timer;
    timer.start();
    QLocalSocket socket;
    socket.connectToServer(QDir(instanceFolder).filePath(QStringLiteral("zelto.socket")));
    if (!socket.waitForConnected(5000))
        return -1;
    socket.write("raise\n");
    QByteArray answer;
    while (!answer.endsWith('\n') && timer.elapsed() < 5000 && socket.waitForReadyRead(100))
        answer += socket.readAll();
    return answer == "raised\n" ? timer.elapsed() : -1;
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
    void questionnaireSavedOnDiskThatFillsAfterItsFirstRow();
    void standardOutputThatNobodyReads();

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
    const SmallDisk mounted(disk);
    if (!mounted.failure().isEmpty())
        QSKIP(qPrintable(mounted.failure()));

    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    Child child(disk, m_dir->path(), cushion.devicePath(), {"run"});
    const QByteArray file = child.waitFor("ready ");
    QVERIFY2(file.startsWith("DATA/"), child.err().constData());
    const QString recording = QDir(disk).filePath(QString::fromUtf8(file));
    StreamingDevice device(cushion);
    QTRY_VERIFY_WITH_TIMEOUT(rowCount(recording) >= 5000, 20000);

    // Fill what is left; the kernel answers the program's writes with ENOSPC.
    QVERIFY(fillDisk(disk));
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

// The questionnaire file's last block has room for exactly the first row of
// the save and the disk is full: a save written row by row would leave that
// row behind, and the next Save would write it again.
void TestFaults::questionnaireSavedOnDiskThatFillsAfterItsFirstRow()
{
    if (::geteuid() != 0)
        QSKIP("a real full disk needs a tmpfs of its own, which only root can mount");
    const QString disk = path(QStringLiteral("disk"));
    const SmallDisk mounted(disk);
    if (!mounted.failure().isEmpty())
        QSKIP(qPrintable(mounted.failure()));

    const QuestionnaireDefinition& definition = catalogue::startOfWork();
    const BreakTimes unknown{QStringLiteral("unknown"), QStringLiteral("unknown")};
    const auto rowOf = [&](const QString& key, const QString& entryTime) {
        return questionnaireRow(definition.type, key, 0, QString(), unknown, entryTime);
    };
    const qsizetype firstRow
        = rowOf(definition.sliderQuestions.first().key, QStringLiteral("2024-05-14_10:33:05"))
              .size();
    // An earlier save's row, with a typed break start as long as it takes to
    // end 'firstRow' bytes before the end of a 4096-byte block.
    const auto earlierRow = [](qsizetype typed) {
        return questionnaireRow(QStringLiteral("Break"), QStringLiteral("Q_Energy"), 0, QString(),
            BreakTimes{QString(typed, QLatin1Char('x')), QString()},
            QStringLiteral("2024-05-13_10:33:05"));
    };
    const QByteArray earlier = earlierRow(4096 - firstRow - earlierRow(0).size());
    QCOMPARE(earlier.size() + firstRow, 4096);
    const QString file = QDir(disk).filePath(datafiles::QuestionnaireFile);
    QVERIFY(QDir(disk).mkdir(QStringLiteral("DATA")));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
    }
    QVERIFY(fillDisk(disk));

    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    Child child(disk, m_dir->path(), cushion.devicePath(), {"save"});
    QVERIFY2(child.waitFor("ready ") != "(not seen)", child.err().constData());
    const QByteArray first = child.waitFor("first save ");
    QVERIFY2(first.startsWith("kept: Your answers were not saved: | "
                 + QFile::encodeName(datafiles::QuestionnaireFile)
                 + ": No space left on device | Please press Save to try again."),
        first.constData());
    QCOMPARE(readFile(file), earlier);

    QVERIFY(QFile::remove(QDir(disk).filePath(QStringLiteral("filler"))));
    QCOMPARE(child.waitFor("second save "), QByteArray("closed"));
    QCOMPARE(child.waitForEnd(), 0);

    // Each row once, all with the entry time of the save that worked.
    const QByteArray after = readFile(file);
    QVERIFY(after.startsWith(earlier));
    const QByteArray saved = after.mid(earlier.size());
    const QString entryTime = QString::fromLatin1(saved.mid(saved.indexOf("\"\r\n") - 19, 19));
    QByteArray expected;
    for (const SlideQuestion& question : definition.sliderQuestions)
        expected += rowOf(question.key, entryTime);
    QCOMPARE(saved, expected);
    QCOMPARE(saved.count("\r\n"), 6);
}

// Standard output is a pipe whose reader never reads, as with a pager left
// open or a terminal paused with Ctrl-S: every reading is still recorded, and
// the window still answers a click on Refresh, which writes to it.
void TestFaults::standardOutputThatNobodyReads()
{
    constexpr int Readings = 400000;
    int pipeFds[2];
    QCOMPARE(::pipe2(pipeFds, O_CLOEXEC), 0);
    struct ClosePipe {
        int* fds;
        ~ClosePipe()
        {
            ::close(fds[0]);
            ::close(fds[1]);
        }
    } closePipe{pipeFds};

    PseudoTerminal cushion;
    QVERIFY2(cushion.isOpen(), qPrintable(cushion.error()));
    Child child(m_dir->path(), m_dir->path(), cushion.devicePath(), {"answering"}, pipeFds[1]);
    const QByteArray file = child.waitFor("ready ");
    QVERIFY2(file.startsWith("DATA/"), child.err().constData());
    const QString instance = path(QStringLiteral("instance"));
    // The child says it is ready before it listens for later starts.
    QTRY_VERIFY2_WITH_TIMEOUT(
        QFile::exists(QDir(instance).filePath(QStringLiteral("zelto.socket"))),
        child.err().constData(), 30000);
    QVERIFY2(askToShowWindow(instance) >= 0, child.err().constData());

    QElapsedTimer feeding;
    feeding.start();
    StreamingDevice device(cushion, StreamingDevice::First, Readings);
    qint64 slowest = 0;
    int asked = 0;
    QDeadlineTimer deadline(60000);
    while (rowCount(path(file)) < Readings && !deadline.hasExpired()) {
        const qint64 answer = askToShowWindow(instance);
        QVERIFY2(answer >= 0 && answer < 1000,
            qPrintable(QStringLiteral("the window answered after %1 ms, with %2 rows recorded")
                           .arg(answer)
                           .arg(rowCount(path(file)))));
        slowest = std::max(slowest, answer);
        ++asked;
        QTest::qWait(100);
    }
    const qint64 recordedAfter = feeding.elapsed();
    QVERIFY(device.done());
    const QList<RecordingFileRow> rows = recordingRows(readFile(path(file)));
    QCOMPARE(rows.size(), Readings);
    double first = 0;
    double last = 0;
    const QString fault = checkRun(rows, 0, true, &first, &last);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(first, double(StreamingDevice::First));
    QCOMPARE(last, double(StreamingDevice::First + Readings - 1));

    // The end is not held up by the output; standard error says what it missed.
    QElapsedTimer ending;
    ending.start();
    child.signal(SIGINT);
    QCOMPARE(child.waitForEnd(), 0);
    QVERIFY2(ending.elapsed() < 5000, qPrintable(QString::number(ending.elapsed())));
    const QByteArray notWritten = child.waitFor("diagnostics: ", 0);
    QVERIFY2(
        notWritten.endsWith(" lines were not written to standard output: it was not being read"),
        child.err().constData());
    qInfo("%d readings recorded %lld ms after the feed began; the window answered %d times, "
          "the slowest after %lld ms; the end took %lld ms; %s",
        Readings, recordedAfter, asked, slowest, ending.elapsed(), notWritten.constData());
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
