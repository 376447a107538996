// The participant's program's command line: no arguments start the program,
// --help and --version answer without a display, anything else is refused.
#include "app/commandline.h"

#include <QProcess>
#include <QtTest>

using namespace zelto;

namespace {

const QString versionLine = QStringLiteral("zelto " ZELTO_VERSION "\n");

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void outcome_data();
    void outcome();
    void installedProgramAnswersWithoutDisplay_data();
    void installedProgramAnswersWithoutDisplay();
};

void TestCommandLine::outcome_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the program starts
    QTest::addColumn<QString>("out"); // a line the standard output starts with
    QTest::addColumn<QString>("err"); // the first line on standard error

    QTest::newRow("no arguments start the program")
        << QStringList() << -1 << QString() << QString();
    QTest::newRow("a lone -- starts the program")
        << QStringList{"--"} << -1 << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << versionLine << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << versionLine << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: zelto [options]\n"
                            << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: zelto [options]\n" << QString();
    QTest::newRow("help wins over version")
        << QStringList{"--version", "--help"} << 0 << "Usage: zelto [options]\n"
        << QString();
    QTest::newRow("unknown long option")
        << QStringList{"--port=/dev/ttyUSB0"} << 2 << QString() << "zelto: Unknown option 'port'.";
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << 2 << QString() << "zelto: Unknown option 'x'.";
    QTest::newRow("an argument")
        << QStringList{"DATA"} << 2 << QString()
        << "zelto: unexpected argument \"DATA\"; the program takes no arguments";
    QTest::newRow("version with an argument is refused")
        << QStringList{"--version", "extra"} << 2 << QString()
        << "zelto: unexpected argument \"extra\"; the program takes no arguments";
    QTest::newRow("Qt's display option is refused") << QStringList{"-platform",
        "offscreen"} << 2 << QString() << "zelto: Unknown options: p, l, a, t, f, o, r, m.";
}

void TestCommandLine::outcome()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    arguments.prepend(QStringLiteral("/usr/bin/zelto"));
    const CommandLineOutcome outcome = readCommandLine(arguments);
    QCOMPARE(outcome.exitStatus.value_or(-1), status);
    QVERIFY2(outcome.standardOutput.startsWith(out), qPrintable(outcome.standardOutput));
    if (out.isEmpty())
        QCOMPARE(outcome.standardOutput, QString());
    if (err.isEmpty()) {
        QCOMPARE(outcome.standardError, QString());
    } else {
        QCOMPARE(outcome.standardError,
            err + QStringLiteral("\nTry 'zelto --help' for more information.\n"));
    }
}

void TestCommandLine::installedProgramAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");

    QTest::newRow("--version") << QStringList{"--version"} << 0 << versionLine;
    QTest::newRow("--help names both options and the status of others")
        << QStringList{"--help"} << 0
        << "-h, --help     Shows this help and ends with status 0.\n"
           "  -v, --version  Shows the version and ends with status 0.\n\n"
           "Any other option or argument ends with a message and status 2.\n";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString();
}

// The real program, with no display and no platform chosen: a QApplication
// would fail to start, so status 0 shows that none was made.
void TestCommandLine::installedProgramAnswersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);

    QProcess zelto;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    zelto.setProcessEnvironment(env);
    zelto.start(QStringLiteral(ZELTO_PATH), arguments);
    QVERIFY(zelto.waitForFinished(30000));
    QCOMPARE(zelto.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zelto.exitCode(), status);
    const QString stdoutText = QString::fromLocal8Bit(zelto.readAllStandardOutput());
    QVERIFY2(stdoutText.endsWith(out), qPrintable(stdoutText));
    if (status == 2)
        QVERIFY(zelto.readAllStandardError().startsWith("zelto: Unknown option 'bogus'.\n"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
