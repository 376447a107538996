/*
 * Runs the zelto-sim program as a separate process and checks it from outside: its output, its
 * device, its exit code and its reaction to signals. startSim launches it and takes the device
 * path from its first line; the tests then open that path as a serial port and compare the lines
 * with a CushionPattern of the same seed or with the replayed file. Bad options and --help are
 * checked without a device, through the output and exit code alone.
 */
#include "tools/sim/cushionpattern.h"
#include "tools/sim/simulatedcushion.h"

#include "deviceport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace zelto::sim;

namespace {

// Starts zelto-sim and returns the device path from its first line.
QString startSim(QProcess& sim, const QStringList& arguments)
{
    // ZELTO_SIM_PATH has to be a string literal, since QStringLiteral accepts nothing else.
    sim.start(QStringLiteral(ZELTO_SIM_PATH), arguments);
    if (!sim.waitForStarted())
        return {};
    // Output may arrive in pieces, so this waits until a full line is there. Ten seconds without
    // output, or an early exit, gives an empty path, which the callers check.
    while (!sim.canReadLine()) {
        if (!sim.waitForReadyRead(10000))
            return {};
    }
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

// The file is closed when this function returns, so the bytes are written out before the simulator
// opens the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

class TestZeltoSim : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sendsReadingsUntilSignalled_data();
    void sendsReadingsUntilSignalled();
    void replaysARecording();
    void badOptionsAreRefused_data();
    void badOptionsAreRefused();
    void helpDescribesTheOptions();
};

void TestZeltoSim::sendsReadingsUntilSignalled_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("interrupt") << SIGINT;
    QTest::newRow("terminate") << SIGTERM;
}

void TestZeltoSim::sendsReadingsUntilSignalled()
{
    QFETCH(int, signal);

    QProcess sim;
    // The seed makes the readings repeatable, so the test can produce the same lines itself.
    const QString path = startSim(sim,
        {QStringLiteral("--rate"), QStringLiteral("2000"), QStringLiteral("--seed"),
            QStringLiteral("9")});
    QVERIFY2(path.startsWith(QLatin1String("/dev/")), qPrintable(path));
    QVERIFY(QFile::exists(path));

    QSerialPort port;
    QVERIFY2(openLikeTheTool(port, path), qPrintable(port.errorString()));
    const QList<QByteArray> lines = readLines(port, 200);
    QCOMPARE(lines.size(), 200);
    for (const QByteArray& line : lines)
        QVERIFY2(deviceLinePattern().match(QString::fromLatin1(line)).hasMatch(), line.constData());
    // The lines are the pattern of the given seed, from wherever the port
    // began to listen.
    CushionPattern pattern(9);
    int skipped = 0;
    // Lines sent before the port was open may be missing, so this steps through the pattern to the
    // first line received. The limit of 100000 readings equals 50 seconds at 2000 a second and
    // ends the search if the line never turns up.
    while (SimulatedCushion::deviceLine(*pattern.next()) != lines.first())
        QVERIFY(++skipped < 100000);
    for (int i = 1; i < lines.size(); ++i)
        QCOMPARE(lines.at(i), SimulatedCushion::deviceLine(*pattern.next()));
    port.close();

    // QProcess has no call for SIGINT, so both signals go through kill.
    QVERIFY(::kill(static_cast<pid_t>(sim.processId()), signal) == 0);
    QVERIFY(sim.waitForFinished(10000));
    // A signal left to its default action would end the process as a crash; a normal exit with
    // code 0 shows that the program handled it.
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
}

void TestZeltoSim::replaysARecording()
{
    QTemporaryDir dir;
    const QString recording = writeFile(dir, QStringLiteral("recording.csv"),
        "1.0,301234.56,Recording...\r\n2.0,1e-05,sitting\r\n"
        "3.0,-0.0,sitting\r\n");
    QProcess sim;
    const QString path = startSim(sim, {QStringLiteral("--replay"), recording});
    QVERIFY2(!path.isEmpty(), sim.readAllStandardError().constData());
    QSerialPort port;
    QVERIFY2(openLikeTheTool(port, path), qPrintable(port.errorString()));
    QByteArray error;
    // The macro evaluates its expression again and again, so += gathers the error output piece by
    // piece until the message is complete.
    QTRY_VERIFY((error += sim.readAllStandardError()).contains("replay finished"));
    // The simulator keeps running after the replay, so the lines can still be read from the
    // device; ending it takes the terminate below.
    const QList<QByteArray> lines = readLines(port, 3);
    QCOMPARE(lines, (QList<QByteArray>{"301234.56\r\n", "1e-05\r\n", "-0.0\r\n"}));
    port.close();

    sim.terminate();
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 0);
}

void TestZeltoSim::badOptionsAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown option") << QStringList{"--speed", "5"} << "speed";
    QTest::newRow("rate is a word") << QStringList{"--rate", "fast"} << "--rate";
    QTest::newRow("rate of zero") << QStringList{"--rate", "0"} << "--rate";
    QTest::newRow("rate without value") << QStringList{"--rate"} << "rate";
    QTest::newRow("seed is negative") << QStringList{"--seed", "-1"} << "--seed";
    QTest::newRow("loop without replay") << QStringList{"--loop"} << "--loop";
    QTest::newRow("stray argument") << QStringList{"/dev/ttyS0"} << "/dev/ttyS0";
    QTest::newRow("replay file missing")
        << QStringList{"--replay", "/nonexistent/recording.csv"} << "/nonexistent/recording.csv";
    // Names starting with @ stand for files that the test writes itself, as their path is not
    // known until it runs.
    QTest::newRow("replay file holds no readings")
        << QStringList{"--replay", "@empty"} << "no readings";
    // The first row of that file is good, which shows that rows are counted from 1.
    QTest::newRow("replay row without a number") << QStringList{"--replay", "@words"} << "row 2";
}

void TestZeltoSim::badOptionsAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QTemporaryDir dir;
    for (QString& argument : arguments) {
        if (argument == QLatin1String("@empty"))
            argument = writeFile(dir, QStringLiteral("empty.csv"), {});
        else if (argument == QLatin1String("@words"))
            argument = writeFile(
                dir, QStringLiteral("words.csv"), "1.0,301234.56,sitting\r\n2.0,lots,sitting\r\n");
    }

    QProcess sim;
    sim.start(QStringLiteral(ZELTO_SIM_PATH), arguments);
    // If the options were wrongly accepted, the simulator would keep running and this wait would
    // time out.
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QVERIFY(sim.exitCode() != 0);
    // Callers take the first line of standard output for the device path, so a refusal must leave
    // it empty and write to standard error.
    QCOMPARE(sim.readAllStandardOutput(), QByteArray()); // no device path
    const QString error = QString::fromLocal8Bit(sim.readAllStandardError());
    QVERIFY2(error.startsWith(QLatin1String("zelto-sim: ")) && error.contains(message),
        qPrintable(error));
}

void TestZeltoSim::helpDescribesTheOptions()
{
    QProcess sim;
    sim.start(QStringLiteral(ZELTO_SIM_PATH), {QStringLiteral("--help")});
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 0);
    const QByteArray help = sim.readAllStandardOutput();
    for (const char* option : {"--rate", "--replay", "--loop", "--seed"})
        QVERIFY2(help.contains(option), help.constData());
}

QTEST_GUILESS_MAIN(TestZeltoSim)
#include "tst_zeltosim.moc"
