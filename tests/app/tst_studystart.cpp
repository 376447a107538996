// The real program started with a study file that has a mistake: the mistake
// on standard error and, where a display can be used, in a box; status 2;
// nothing written in the working folder.
#include "childprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray UnknownKey = "{\n  \"study\": \"Pilot\",\n  \"reminder\": []\n}\n";

// The line the program gives for UnknownKey as `work`/study.json.
QString mistakeLine(const QString& work)
{
    return QStringLiteral("The study file %1/study.json cannot be used: line 3, column 3: unknown "
                          "key \"reminder\" (the keys here are: $schema, study, language, "
                          "questionnaires, breakQuestion, reminders). Please tell the research "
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

    bool start(const QString& platform)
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
        zelto.setWorkingDirectory(work);
        childprocess::prepareInterrupt(zelto);
        zelto.start(QStringLiteral(ZELTO_PATH), {});
        return zelto.waitForStarted(10000);
    }

    // What the working folder holds besides study.json.
    QStringList written() const
    {
        QStringList entries
            = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        entries.removeOne(QStringLiteral("study.json"));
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

QTEST_GUILESS_MAIN(TestStudyStart)
#include "tst_studystart.moc"
