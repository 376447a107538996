// One running program per user: a second start shows the running window and
// ends with status 0 and one line on standard error; a lock left by a
// crashed program does not block the next start. Each case runs the real
// program as child processes that share a lock folder of the test's own.
#include "childprocess.h"

#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class Zelto {
public:
    explicit Zelto(const QString& instanceDir)
        : m_instanceDir(instanceDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZELTO_INSTANCE_DIR"), instanceDir);
        // A session's runtime folder, so that Qt has no warning of its own to print.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), instanceDir);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(instanceDir);
        childprocess::prepareInterrupt(m_process);
        m_process.start(QStringLiteral(ZELTO_PATH), QStringList{});
    }
    ~Zelto()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Waits until its port list is up: start-up is complete.
    bool waitUntilRunning()
    {
        QDeadlineTimer deadline(20000);
        while (!m_out.contains("refreshed\n") && !deadline.hasExpired()
            && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(200);
            m_out += m_process.readAllStandardOutput();
        }
        // Then it listens for later starts.
        while (!childprocess::listensForLaterStarts(m_instanceDir) && !deadline.hasExpired()
            && m_process.state() != QProcess::NotRunning)
            QTest::qWait(20);
        return m_out.contains("refreshed\n") && childprocess::listensForLaterStarts(m_instanceDir);
    }
    bool waitForEnd(int ms = 20000) { return m_process.waitForFinished(ms); }
    bool interrupt() { return childprocess::interrupt(m_process); }
    // Ends it at once, as a crash would (SIGKILL on POSIX).
    void kill() { m_process.kill(); }
    qint64 pid() const { return m_process.processId(); }
    QProcess& process() { return m_process; }

private:
    QString m_instanceDir;
    QProcess m_process;
    QByteArray m_out;
};

qint64 lockHolder(const QString& dir)
{
    QLockFile lock(QDir(dir).filePath(QStringLiteral("zelto.lock")));
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartRaisesTheFirstAndEnds();
    void lockOfACrashedProgramDoesNotBlock();
    void helpAndVersionNeedNoLock();
};

void TestSingleInstance::secondStartRaisesTheFirstAndEnds()
{
    QTemporaryDir dir;
    Zelto first(dir.path());
    QVERIFY(first.waitUntilRunning());

    Zelto second(dir.path());
    QVERIFY(second.waitForEnd());
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 0);
    QCOMPARE(second.process().readAllStandardError(),
        QByteArray("zelto is already running (process " + QByteArray::number(first.pid())
            + "): its window was brought to the front, and this start ends.\n"));
    QCOMPARE(second.process().readAllStandardOutput(), QByteArray());

    // The first keeps running, holds the lock, and still ends normally.
    QVERIFY(!first.waitForEnd(500));
    QCOMPARE(lockHolder(dir.path()), first.pid());
    QVERIFY(first.interrupt());
    QVERIFY(first.waitForEnd());
    QCOMPARE(first.process().exitCode(), 0);
}

void TestSingleInstance::lockOfACrashedProgramDoesNotBlock()
{
    QTemporaryDir dir;
    {
        Zelto crashed(dir.path());
        QVERIFY(crashed.waitUntilRunning());
        const qint64 pid = crashed.pid();
        crashed.kill();
        QVERIFY(crashed.waitForEnd());
        // Its lock file stays behind, and so does its socket where that is a file.
        QCOMPARE(lockHolder(dir.path()), pid);
        const QString socket = childprocess::socketFile(dir.path());
        if (!socket.isEmpty())
            QVERIFY(QFile::exists(socket));
    }
    Zelto next(dir.path());
    QVERIFY2(next.waitUntilRunning(), next.process().readAllStandardError().constData());
    QCOMPARE(lockHolder(dir.path()), next.pid());

    // And it answers a further start.
    Zelto another(dir.path());
    QVERIFY(another.waitForEnd());
    QCOMPARE(another.process().exitCode(), 0);
    QVERIFY(another.process().readAllStandardError().contains("was brought to the front"));
    QVERIFY(next.interrupt());
    QVERIFY(next.waitForEnd());
    QCOMPARE(next.process().exitCode(), 0);
}

void TestSingleInstance::helpAndVersionNeedNoLock()
{
    QTemporaryDir dir;
    Zelto running(dir.path());
    QVERIFY(running.waitUntilRunning());
    QProcess version;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELTO_INSTANCE_DIR"), dir.path());
    version.setProcessEnvironment(env);
    version.start(QStringLiteral(ZELTO_PATH), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(20000));
    QCOMPARE(version.exitCode(), 0);
    QVERIFY(version.readAllStandardOutput().startsWith("zelto "));
    QCOMPARE(version.readAllStandardError(), QByteArray());
    QVERIFY(running.interrupt());
    QVERIFY(running.waitForEnd());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
