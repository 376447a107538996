// The real program started with a study file that has a mistake: the mistake
// on standard error and, where a display can be used, in a box; status 2;
// nothing written in the working folder.
#include "childprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray UnknownKey = "{\n  \"study\": \"Pilot\",\n  \"reminder\": []\n}\n";

// The line the program gives for UnknownKey as `work`/study.json.
QString mistakeLine(const QString& work)
{
    return QStringLiteral(
        "The study file %1/study.json cannot be used: line 3, column 3: unknown "
        "key \"reminder\" (the keys here are: $schema, study, language, "
        "questionnaires, breakQuestion, reminders, port). Please tell the research "
        "team.\n")
        .arg(work);
}

// A working folder holding only study.json with an unknown key, and the
// program set to start there with `platform` (none: no platform chosen) and
// no display.
struct BrokenStudyRun {
    QTemporaryDir dir;
    QString work;
    QProcess zelto;

    // With `viaStartIn`, the program is started elsewhere and told to start
    // in the folder (--start-in), as the Windows Start menu entry does.
    bool start(const QString& platform, bool viaStartIn = false)
    {
        if (!dir.isValid())
            return false;
        work = QDir(dir.path()).canonicalPath();
        QFile file(work + QStringLiteral("/study.json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(UnknownKey) != UnknownKey.size())
            return false;
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/config"));
        zelto.setProcessEnvironment(env);
        QStringList arguments;
        if (viaStartIn) {
            const QString elsewhere = work + QStringLiteral("/elsewhere");
            QDir().mkdir(elsewhere);
            zelto.setWorkingDirectory(elsewhere);
            arguments = QStringList{QStringLiteral("--start-in"), work};
        } else {
            zelto.setWorkingDirectory(work);
        }
        childprocess::prepareInterrupt(zelto);
        zelto.start(QStringLiteral(ZELTO_PATH), arguments);
        return zelto.waitForStarted(10000);
    }

    // What the working folder holds besides study.json.
    QStringList written() const
    {
        QStringList entries
            = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        entries.removeOne(QStringLiteral("study.json"));
        entries.removeOne(QStringLiteral("elsewhere"));
        return entries;
    }
};

} // namespace

class TestStudyStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutDisplayEndsAtOnce_data();
    void withoutDisplayEndsAtOnce();
    void withDisplayShowsTheMistakeUntilClosed();
    void startInFindsTheStudyFileThere();
    void startInMakesTheFolderAndStartsThere();
};

void TestStudyStart::withoutDisplayEndsAtOnce_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("no platform chosen, no display") << QString();
    QTest::newRow("a platform that cannot start") << QStringLiteral("no-such-platform");
    QTest::newRow("the X11 platform without a display") << QStringLiteral("xcb");
}

void TestStudyStart::withoutDisplayEndsAtOnce()
{
    QFETCH(QString, platform);
    if (platform.isEmpty() && !childprocess::displayCanBeAbsent())
        QSKIP("this system always has a desktop, where the box is shown");
    BrokenStudyRun run;
    QVERIFY(run.start(platform));
    QVERIFY(run.zelto.waitForFinished(30000));
    QCOMPARE(run.zelto.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(run.zelto.readAllStandardError()), mistakeLine(run.work));
    QCOMPARE(run.zelto.exitCode(), 2);
    QCOMPARE(run.zelto.readAllStandardOutput(), QByteArray());
    QCOMPARE(run.written(), QStringList());
}

// Offscreen stands in for a display: the box stays until it is closed (here
// by the interrupt signal), and only then does the program end, with status 2.
void TestStudyStart::withDisplayShowsTheMistakeUntilClosed()
{
    BrokenStudyRun run;
    QVERIFY(run.start(QStringLiteral("offscreen")));
    QByteArray err;
    QElapsedTimer waited;
    waited.start();
    while (!err.endsWith('\n') && waited.elapsed() < 30000) {
        run.zelto.waitForReadyRead(1000);
        err += run.zelto.readAllStandardError();
    }
    QCOMPARE(QString::fromUtf8(err), mistakeLine(run.work));
    // The box is open: the program waits for the participant.
    QVERIFY(!run.zelto.waitForFinished(1000));
    QCOMPARE(run.zelto.state(), QProcess::Running);
    QCOMPARE(run.written(), QStringList());

    QVERIFY(childprocess::interrupt(run.zelto));
    QVERIFY(run.zelto.waitForFinished(30000));
    QCOMPARE(run.zelto.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.zelto.exitCode(), 2);
    err += run.zelto.readAllStandardError();
    QCOMPARE(QString::fromUtf8(err), mistakeLine(run.work));
    QCOMPARE(run.written(), QStringList());
}

// Started elsewhere with --start-in, the program looks for its study file in
// that folder first, as if started there.
void TestStudyStart::startInFindsTheStudyFileThere()
{
    BrokenStudyRun run;
    QVERIFY(run.start(QStringLiteral("no-such-platform"), true));
    QVERIFY(run.zelto.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(run.zelto.readAllStandardError()), mistakeLine(run.work));
    QCOMPARE(run.zelto.exitCode(), 2);
    QCOMPARE(run.written(), QStringList());
}

// A folder that is missing is made, and the program runs there: its window
// opens (the port list is read), and the interrupt ends it with status 0.
void TestStudyStart::startInMakesTheFolderAndStartsThere()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Documents/ZELTO"));
    QProcess zelto;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("ZELTO_INSTANCE_DIR"), dir.filePath(QStringLiteral("instance")));
    zelto.setProcessEnvironment(env);
    zelto.setWorkingDirectory(dir.path());
    childprocess::prepareInterrupt(zelto);
    zelto.start(QStringLiteral(ZELTO_PATH), {QStringLiteral("--start-in"), folder});
    QVERIFY(zelto.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (!out.contains("refreshed") && waited.elapsed() < 30000) {
        zelto.waitForReadyRead(1000);
        out += zelto.readAllStandardOutput();
    }
    QVERIFY2(out.contains("refreshed"), out.constData());
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(childprocess::interrupt(zelto));
    QVERIFY(zelto.waitForFinished(30000));
    QCOMPARE(zelto.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zelto.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestStudyStart)
#include "tst_studystart.moc"
