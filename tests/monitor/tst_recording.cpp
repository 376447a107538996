#include "base/csvrow.h"
#include "base/rowfile.h"
#include "monitor/recorder.h"

#include "workdir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <mutex>

using namespace zelto;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

RecordingRow row(double time, double reading, Behaviour label = Behaviour::Sitting)
{
    return RecordingRow{QStringLiteral("DATA/rec.csv"), time, reading, label};
}

// Collects what the recorder reports about trouble, from its thread.
struct TroubleLog {
    std::mutex mutex;
    QStringList reports;
    std::function<void(const QString&)> sink()
    {
        return [this](const QString& reason) {
            std::lock_guard<std::mutex> lock(mutex);
            reports.append(reason);
        };
    }
    QStringList taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }
};

} // namespace

class TestRecording : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodesRows_data();
    void encodesRows();
    void recordingRowsWriteNumbersInDecimalForm_data();
    void recordingRowsWriteNumbersInDecimalForm();
    void appendCreatesTheFolderAndAppendsWithoutHeader();
    void appendEndsARowCutShortFirst_data();
    void appendEndsARowCutShortFirst();
    void appendReportsAFileNamedDataInTheWay();
    void recorderWritesEveryRowInOrder();
    void recorderKeepsRowsWhileWritingFailsAndWritesThemLater();
    void recorderDropsTheOldestPastItsLimit();
    void recorderStopsPromptlyWhileWritingFails();
};

void TestRecording::encodesRows_data()
{
    QTest::addColumn<QList<QByteArray>>("fields");
    QTest::addColumn<QByteArray>("expected");
    using L = QList<QByteArray>;
    QTest::newRow("bare fields end in CR LF")
        << L{"1", "2.5", "sitting"} << QByteArray("1,2.5,sitting\r\n");
    QTest::newRow("spaces stay bare") << L{" a ", "b  c"} << QByteArray(" a ,b  c\r\n");
    QTest::newRow("comma quotes the field") << L{"a,b", "c"} << QByteArray("\"a,b\",c\r\n");
    QTest::newRow("double quote is doubled") << L{"a\"b,c"} << QByteArray("\"a\"\"b,c\"\r\n");
    QTest::newRow("lone double quote") << L{"\""} << QByteArray("\"\"\"\"\r\n");
    QTest::newRow("CR inside a field") << L{"a\rb"} << QByteArray("\"a\rb\"\r\n");
    QTest::newRow("LF inside a field") << L{"a\nb"} << QByteArray("\"a\nb\"\r\n");
    QTest::newRow("empty fields") << L{"", "", ""} << QByteArray(",,\r\n");
    QTest::newRow("non-ASCII stays as its bytes")
        << L{"caf\xc3\xa9"} << QByteArray("caf\xc3\xa9\r\n");
}

void TestRecording::encodesRows()
{
    QFETCH(QList<QByteArray>, fields);
    QFETCH(QByteArray, expected);
    QCOMPARE(encodeRow(fields), expected);
}

void TestRecording::recordingRowsWriteNumbersInDecimalForm_data()
{
    QTest::addColumn<double>("reading");
    QTest::addColumn<int>("label");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("whole reading") << 523412.0 << int(Behaviour::Standing)
                                   << QByteArray("1709626442.1234567,523412.0,standing\r\n");
    QTest::newRow("small reading")
        << 0.00001 << int(Behaviour::Sitting) << QByteArray("1709626442.1234567,1e-05,sitting\r\n");
    QTest::newRow("1e16") << 1e16 << int(Behaviour::Break)
                          << QByteArray("1709626442.1234567,1e+16,break\r\n");
    QTest::newRow("1e15") << 1e15 << int(Behaviour::Sitting)
                          << QByteArray("1709626442.1234567,1000000000000000.0,sitting\r\n");
    QTest::newRow("negative zero, label with dots unquoted")
        << -0.0 << int(Behaviour::Recording)
        << QByteArray("1709626442.1234567,-0.0,Recording...\r\n");
}

void TestRecording::recordingRowsWriteNumbersInDecimalForm()
{
    QFETCH(double, reading);
    QFETCH(int, label);
    QFETCH(QByteArray, expected);
    QCOMPARE(encodeRecordingRow(row(1709626442.1234567, reading, Behaviour(label))), expected);
}

void TestRecording::appendCreatesTheFolderAndAppendsWithoutHeader()
{
    TempWorkDir dir;
    QVERIFY(!QDir(QStringLiteral("DATA")).exists());
    QString error;
    QVERIFY(appendRow(QStringLiteral("DATA/a.csv"), "1,2\r\n", &error));
    QVERIFY(appendRow(QStringLiteral("DATA/a.csv"), "3,4\r\n", &error));
    QCOMPARE(dir.read(QStringLiteral("DATA/a.csv")), QByteArray("1,2\r\n3,4\r\n"));
}

void TestRecording::appendEndsARowCutShortFirst_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("half row gets CR LF")
        << QByteArray("1,2\r\n17094,52") << QByteArray("1,2\r\n17094,52\r\n3,4\r\n");
    QTest::newRow("row cut between CR and LF gets LF")
        << QByteArray("1,2\r") << QByteArray("1,2\r\n3,4\r\n");
    QTest::newRow("single byte") << QByteArray("1") << QByteArray("1\r\n3,4\r\n");
    QTest::newRow("whole rows stay as they are")
        << QByteArray("1,2\r\n") << QByteArray("1,2\r\n3,4\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("3,4\r\n");
}

void TestRecording::appendEndsARowCutShortFirst()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TempWorkDir dir;
    QDir().mkdir(QStringLiteral("DATA"));
    writeFile(QStringLiteral("DATA/a.csv"), before);
    QVERIFY(appendRow(QStringLiteral("DATA/a.csv"), "3,4\r\n"));
    QCOMPARE(dir.read(QStringLiteral("DATA/a.csv")), after);
}

void TestRecording::appendReportsAFileNamedDataInTheWay()
{
    TempWorkDir dir;
    writeFile(QStringLiteral("DATA"), "not a folder");
    QString error;
    QVERIFY(!appendRow(QStringLiteral("DATA/a.csv"), "1,2\r\n", &error));
    QVERIFY2(error.contains(QLatin1String("DATA")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("Not a directory")), qPrintable(error));
    QCOMPARE(dir.read(QStringLiteral("DATA")), QByteArray("not a folder"));
}

void TestRecording::recorderWritesEveryRowInOrder()
{
    TempWorkDir dir;
    QByteArray expected;
    {
        Recorder recorder;
        for (int batch = 0; batch < 50; ++batch) {
            std::vector<RecordingRow> rows;
            for (int i = 0; i < 200; ++i) {
                const int n = batch * 200 + i;
                rows.push_back(row(1000 + n, n));
                expected += encodeRecordingRow(rows.back());
            }
            recorder.submit(std::move(rows));
        }
        recorder.stop();
        QCOMPARE(recorder.backlog(), std::size_t(0));
    }
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
}

void TestRecording::recorderKeepsRowsWhileWritingFailsAndWritesThemLater()
{
    TempWorkDir dir;
    writeFile(QStringLiteral("DATA"), "in the way");
    TroubleLog log;
    Recorder recorder(log.sink());
    QByteArray expected;
    for (int i = 0; i < 30; ++i) {
        recorder.submit({row(2000 + i, i)});
        expected += encodeRecordingRow(row(2000 + i, i));
    }
    QTRY_COMPARE(log.taken().size(), 1);
    QVERIFY2(log.taken().first().contains(QLatin1String("Not a directory")),
        qPrintable(log.taken().first()));
    QCOMPARE(recorder.backlog(), std::size_t(30));

    QVERIFY(QFile::remove(QStringLiteral("DATA")));
    recorder.submit({row(3000, 99)});
    expected += encodeRecordingRow(row(3000, 99));
    QTRY_COMPARE(recorder.backlog(), std::size_t(0));
    QTRY_COMPARE(log.taken(), (QStringList{log.taken().first(), QString()}));
    recorder.stop();
    // In order, with the times the rows were built with, nothing twice.
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
    QCOMPARE(recorder.dropped(), std::uint64_t(0));
}

void TestRecording::recorderDropsTheOldestPastItsLimit()
{
    TempWorkDir dir;
    writeFile(QStringLiteral("DATA"), "in the way");
    TroubleLog log;
    Recorder recorder(log.sink(), 5);
    for (int i = 0; i < 8; ++i)
        recorder.submit({row(100 + i, i)});
    QTRY_COMPARE(recorder.dropped(), std::uint64_t(3));
    QCOMPARE(recorder.backlog(), std::size_t(5));

    QVERIFY(QFile::remove(QStringLiteral("DATA")));
    QTRY_COMPARE(recorder.backlog(), std::size_t(0));
    recorder.stop();
    QByteArray expected;
    for (int i = 3; i < 8; ++i)
        expected += encodeRecordingRow(row(100 + i, i));
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
}

void TestRecording::recorderStopsPromptlyWhileWritingFails()
{
    TempWorkDir dir;
    writeFile(QStringLiteral("DATA"), "in the way");
    Recorder recorder;
    recorder.submit({row(1, 1)});
    QTRY_COMPARE(recorder.backlog(), std::size_t(1));
    QElapsedTimer timer;
    timer.start();
    recorder.stop();
    QVERIFY(timer.elapsed() < 5000); // one more try, not a wait for the disk
}

QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording.moc"
