// The program ends with exit status 0 at once when its main window is closed
// or the interrupt signal comes, also while threads are blocked: a reading
// thread on a silent device and a yes/no box waiting for an answer.
//
// Each case runs a child process: the real program, or this test binary in
// its child role, which starts the whole application in that busy state.
#include "app/application.h"
#include "app/interrupt.h"
#include "base/diagnostics.h"
#include "base/prompt.h"
#include "gui/mainwindow.h"
#include "gui/portpanel.h"
#include "gui/questionnairewindow.h"
#include "sensor/portconnection.h"
#include "sensor/serialports.h"
#include "tools/sim/oneport.h"

#include "childprocess.h"
#include "testcushion.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <thread>

using namespace zelto;

namespace {

// The child role: the whole application, connected to a silent cushion,
// with a yes/no box waiting for an answer and a questionnaire open. With
// "close" it closes its own main window a moment after "ready".
int runBusyChild(int argc, char** argv, const QString& mode)
{
    installInterruptHandler();
    QApplication qapp(argc, argv);
    TestCushion cushion; // never sends a byte
    AppOptions options;
    options.ports = std::make_shared<OnePort>(cushion.location());
    options.serialDevice = TestCushion::programDevice();
    options.started = [&](Application& app) {
        app.portPanel().choosePort(1);
        app.portPanel().toggleConnection();
        app.questionnaires().open(QuestionnaireRole::StartOfWork);
        // Like Start of Work, a No opens: a box that went with the program
        // must not count as one.
        app.prompter().put(QStringLiteral("Still there?"), false,
            [] { diagnosticLine(QByteArrayLiteral("opened on no")); });
        QTimer::singleShot(300, &app.root(), [&app, mode] {
            diagnosticLine(
                QByteArray("ready ") + (app.connection().isConnected() ? "connected" : "idle"));
            if (mode == QLatin1String("close"))
                QTimer::singleShot(200, &app.root(), [&app] { app.root().close(); });
        });
    };
    int status = 0;
    {
        Application app(qapp, std::move(options));
        status = app.exec();
    }
    return status;
}

struct Finished {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interruptEndsTheProgramWithStatusZero();
    void busyProgramEndsAtOnce_data();
    void busyProgramEndsAtOnce();

private:
    Finished runUntil(QProcess& child, const QByteArray& readyLine, bool interrupt);
    QTemporaryDir m_workDir;
};

Finished TestShutdown::runUntil(QProcess& child, const QByteArray& readyLine, bool interrupt)
{
    Finished result;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its own one-instance lock: neither a running zelto nor a parallel test meets it.
    env.insert(
        QStringLiteral("ZELTO_INSTANCE_DIR"), m_workDir.filePath(QStringLiteral("instance")));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(m_workDir.path());
    childprocess::prepareInterrupt(child);
    child.start();
    if (!child.waitForStarted(10000))
        return result;
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (
        !out.contains(readyLine) && !deadline.hasExpired() && child.state() == QProcess::Running) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    if (!out.contains(readyLine))
        qWarning() << "child never got ready:" << out << child.readAllStandardError();
    if (interrupt && !childprocess::interrupt(child))
        qWarning() << "the interrupt could not be sent";
    // "At once": a blocked thread must not hold the process for seconds.
    QElapsedTimer ending;
    ending.start();
    if (!child.waitForFinished(5000)) {
        child.kill();
        child.waitForFinished();
        qWarning() << "child did not end within 5 s";
        return result;
    }
    qInfo() << "ended" << ending.elapsed() << "ms after" << (interrupt ? "the signal" : "ready");
    result.exitCode = child.exitCode();
    result.exitStatus = child.exitStatus();
    result.out = out + child.readAllStandardOutput();
    result.err = child.readAllStandardError();
    return result;
}

void TestShutdown::interruptEndsTheProgramWithStatusZero()
{
    QProcess child;
    child.setProgram(QStringLiteral(ZELTO_PATH));
    const Finished f = runUntil(child, "refreshed\n", true);
    QCOMPARE(f.exitStatus, QProcess::NormalExit);
    QCOMPARE(f.exitCode, 0);
    QVERIFY2(f.out.startsWith("refreshed\n"), f.out.constData());
}

void TestShutdown::busyProgramEndsAtOnce_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("main window closed") << "close";
    QTest::newRow("interrupt signal") << "interrupt";
}

void TestShutdown::busyProgramEndsAtOnce()
{
    QFETCH(QString, mode);
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--child"), mode});
    const Finished f = runUntil(child, "ready connected\n", mode == QLatin1String("interrupt"));
    QCOMPARE(f.exitStatus, QProcess::NormalExit);
    QCOMPARE(f.exitCode, 0);
    // The open question got no answer, and nothing complained.
    QVERIFY2(!f.out.contains("opened on no"), f.out.constData());
    QVERIFY2(!f.err.contains("QThread"), f.err.constData());
    QVERIFY2(!f.err.contains("terminate"), f.err.constData());
}

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runBusyChild(argc, argv, QString::fromLatin1(argv[2]));
    QApplication app(argc, argv);
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdown.moc"
