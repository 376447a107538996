// zelto-demo runs the study file the participant's program would run: a
// broken one is refused as the program refuses it, and a good one is copied
// beside the data, with its port "auto" taking the built-in simulated
// cushion at start without a click.
#include "questionnaire/study.h"
#include "questionnaire/studycopy.h"

#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One run of the demo in a temporary folder of its own. Members are destroyed in reverse order, so
// `demo` goes first and its process is ended before `dir` deletes the folder it works in.
struct DemoRun {
    QTemporaryDir dir;
    QString work;
    QProcess demo;

    bool start(const QByteArray& study)
    {
        if (!dir.isValid())
            return false;
        work = QDir(dir.path()).canonicalPath();
        QFile file(work + QStringLiteral("/study.json"));
        if (!file.open(QIODevice::WriteOnly) || file.write(study) != study.size())
            return false;
        // Closing flushes QFile's buffer, so the child finds the whole study on disk.
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/config"));
        demo.setProcessEnvironment(env);
        // The demo gets no arguments; the working folder is what leads it to study.json.
        demo.setWorkingDirectory(work);
        childprocess::prepareInterrupt(demo);
        demo.start(QStringLiteral(ZELTO_DEMO_PATH), QStringList());
        return demo.waitForStarted(10000);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(work + u'/' + name);
        // A file that cannot be opened reads as empty, so a polling caller counts no lines and
        // tries again.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList recordings() const
    {
        // Gives bare file names, so callers put "DATA/" in front for read(). While the folder does
        // not exist yet the list is empty, which lets a test poll from the start.
        return QDir(work + QStringLiteral("/DATA"))
            .entryList({QStringLiteral("*_recording.csv")}, QDir::Files);
    }
};

} // namespace

class TestDemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusesABrokenStudyFile();
    void runsTheStudyFileBesideIt();
};

void TestDemo::refusesABrokenStudyFile()
{
    DemoRun run;
    QVERIFY(run.start("{\n  \"study\": \"Pilot\",\n  \"languge\": \"nl\"\n}\n"));
    // The mistake on standard error, then the box, which the interrupt closes.
    QByteArray errBytes;
    // The macro evaluates this repeatedly and each read drains the process's buffer, so the pieces
    // are added up; a message split over two reads is still found.
    QTRY_VERIFY_WITH_TIMEOUT(
        (errBytes += run.demo.readAllStandardError()).contains("Please tell"), 30000);
    QVERIFY(childprocess::interrupt(run.demo));
    QVERIFY(run.demo.waitForFinished(30000));
    QCOMPARE(run.demo.exitCode(), 2);
    const QString err = QString::fromUtf8(errBytes);
    QVERIFY2(err.contains(QStringLiteral("/study.json cannot be used: line 3, column 3: unknown "
                                         "key \"languge\"")),
        qPrintable(err));
    QVERIFY(!QFile::exists(run.work + QStringLiteral("/DATA")));
}

void TestDemo::runsTheStudyFileBesideIt()
{
    const QByteArray study = R"({
  "study": "Demo pilot",
  "language": "nl",
  "port": "auto"
}
)";
    DemoRun run;
    QVERIFY(run.start(study));
    // Connected by itself: the simulated cushion's rows arrive.
    QTRY_VERIFY_WITH_TIMEOUT(run.recordings().size() == 1
            && run.read(QStringLiteral("DATA/") + run.recordings().first()).count('\n') >= 100,
        30000);
    // Compared byte for byte, including the newline that ends the raw string.
    QCOMPARE(run.read(QStringLiteral("DATA/") + zelto::studyCopyName(study)), study);
    QVERIFY(childprocess::interrupt(run.demo));
    QVERIFY(run.demo.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(run.demo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.demo.exitCode(), 0);
    const QString err = QString::fromUtf8(run.demo.readAllStandardError());
    QVERIFY2(
        err.contains(QStringLiteral("sensor: connected to Simulated cushion, the study's port")),
        qPrintable(err));
}

// No QApplication is needed here, as the windows belong to the child process.
QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
