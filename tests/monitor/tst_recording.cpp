/*
 * Checks how recording rows become bytes, how those bytes are appended to a file, and how the
 * recorder's own thread does both while the disk misbehaves. The tests at the top call the
 * encoding and append functions directly; the later ones hand rows to a RowFeed, wake the
 * Recorder, and let its thread fetch, write and report. RowFeed and TroubleLog are used from both
 * threads, so a mutex guards what they hold. The folder, the log and the feed are declared before
 * the recorder, so that they outlive its thread. What that thread does is awaited with QTRY_
 * macros or by stop(), after which the file is compared byte for byte.
 */
#include "base/csvrow.h"
#include "base/rowfile.h"
#include "monitor/recorder.h"

#include "failingfilecalls.h"
#include "filesizelimit.h"
#include "heldfile.h"
#include "systemfaults.h"
#include "workdir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <mutex>

using namespace zelto;

namespace {

// Replaces whatever the file held. It is opened without text mode, so CR LF goes out unchanged,
// and closed when `f` leaves scope, so the bytes are there for the next step of the test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The path is relative, so the file lands in the temporary working folder of the test that is
// running.
RecordingRow row(double time, double reading, Behaviour label = Behaviour::Sitting)
{
    return RecordingRow{QStringLiteral("DATA/rec.csv"), time, reading, label};
}

// Rows handed to a recorder the way the pipeline hands it readings: they
// wait here until the recording thread, woken, takes them all at once.
class RowFeed final : public RowSource {
public:
    // The lock ends before the wake, so the woken thread does not run straight into a mutex still
    // held here.
    void hand(Recorder& recorder, std::vector<RecordingRow> rows)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (RecordingRow& r : rows)
                m_rows.push_back(std::move(r));
        }
        recorder.wake();
    }
    // Runs on the recording thread. The swap empties m_rows under the lock, so a row is passed on
    // once, and rows handed in meanwhile wait for the next call. Adding to `rows` happens outside
    // the lock and does not hold up hand().
    void buildRows(BuiltRows& rows) override
    {
        std::vector<RecordingRow> taken;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            taken.swap(m_rows);
        }
        for (RecordingRow& r : taken)
            rows.add(std::move(r));
    }
    // Nothing is lost on the way through this feed, so a count of dropped readings in these tests
    // comes from the recorder's own limit.
    std::uint64_t droppedReadings() const override { return 0; }

private:
    std::mutex m_mutex;
    std::vector<RecordingRow> m_rows;
};

// Collects what the recorder reports about trouble, from its thread.
struct TroubleLog {
    std::mutex mutex;
    QList<RecordingTrouble> reports;
    // The returned function keeps a pointer to this log, so the log has to live until the
    // recorder's thread has stopped.
    std::function<void(const RecordingTrouble&)> sink()
    {
        return [this](const RecordingTrouble& trouble) {
            std::lock_guard<std::mutex> lock(mutex);
            reports.append(trouble);
        };
    }
    // Returns a copy made under the lock: the recording thread may append another report while the
    // test looks at this one.
    QList<RecordingTrouble> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }
};

} // namespace

// Qt Test pairs a slot whose name ends in _data with the slot of the same name without it: the
// first fills a table, and the second runs once per row of that table.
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
    void appendTellsACloseErrorFromAFailedWrite();
    void recorderWritesEveryRowInOrder();
    void recorderKeepsRowsWhileWritingFailsAndWritesThemLater();
    void recorderKeepsRowsWhileAnotherProgramHoldsTheFile();
    void recorderDropsTheNewestPastItsLimit();
    void recorderStopsPromptlyWhileWritingFails();
    void recorderReportsCloseAndSyncErrorsWithoutWritingAgain_data();
    void recorderReportsCloseAndSyncErrorsWithoutWritingAgain();
    void batchedRowsAreTheBytesOfRowByRow_data();
    void batchedRowsAreTheBytesOfRowByRow();
    void batchCutShortByTheFileSizeLimitLeavesNoPartAndIsWrittenLater();
};

// A field is quoted only if it holds a comma, a double quote, CR or LF. Quotes inside are doubled
// before the field is wrapped, so a lone double quote becomes four: two for itself and two around
// it.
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

// Numbers keep a ".0" when whole, and use the shortest digits that read back as the same double.
// The time here has 17 significant digits, the most a double can need, so a row written with fewer
// would show. The two large readings stand on either side of the change to exponent form: 1e15 is
// written out, 1e16 is not.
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
    const RecordingRow r = row(1709626442.1234567, reading, Behaviour(label));
    QCOMPARE(encodeRecordingRow(r), expected);
    // Bytes already in the buffer must stay in front: rows are gathered by appending one after the
    // other to the same array.
    QByteArray appended("before\r\n");
    appendRecordingRow(appended, r);
    QCOMPARE(appended, "before\r\n" + expected);
}

// The first append has to make both the folder and the file; the second must find them and add
// only its own row.
void TestRecording::appendCreatesTheFolderAndAppendsWithoutHeader()
{
    TempWorkDir dir;
    QVERIFY(!QDir(QStringLiteral("DATA")).exists());
    QString error;
    QCOMPARE(appendRow(QStringLiteral("DATA/a.csv"), "1,2\r\n", &error), AppendResult::Written);
    QCOMPARE(appendRow(QStringLiteral("DATA/a.csv"), "3,4\r\n", &error), AppendResult::Written);
    QCOMPARE(dir.read(QStringLiteral("DATA/a.csv")), QByteArray("1,2\r\n3,4\r\n"));
}

// The last byte decides what is added before the new row. After "17094,52" neither CR nor LF is
// there, so both are written; after "1,2\r" only LF is missing. The cut row is kept as a line of
// its own, not removed, and an empty file has nothing to end.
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
    QCOMPARE(appendRow(QStringLiteral("DATA/a.csv"), "3,4\r\n"), AppendResult::Written);
    QCOMPARE(dir.read(QStringLiteral("DATA/a.csv")), after);
}

// No folder can be made where a file has its name. The message must name the path and give the
// system's reason, and the file in the way must keep its content.
void TestRecording::appendReportsAFileNamedDataInTheWay()
{
    TempWorkDir dir;
    writeFile(QStringLiteral("DATA"), "not a folder");
    QString error;
    QCOMPARE(appendRow(QStringLiteral("DATA/a.csv"), "1,2\r\n", &error), AppendResult::NotWritten);
    QVERIFY2(error.contains(QLatin1String("DATA")), qPrintable(error));
    QVERIFY2(error.contains(systemfaults::fileInTheWayOfAFolder()), qPrintable(error));
    QCOMPARE(dir.read(QStringLiteral("DATA")), QByteArray("not a folder"));
}

// CloseFailed means that the bytes went out and only closing reported an error. A caller that took
// it for NotWritten and tried again would double the rows; here both rows are in the file once,
// and the next append simply follows them.
void TestRecording::appendTellsACloseErrorFromAFailedWrite()
{
    TempWorkDir dir;
    FailingFileCalls failing(FailingFileCalls::Call::Close, 1, systemfaults::quotaExceeded());
    QString error;
    QCOMPARE(appendRows(QStringLiteral("DATA/a.csv"), "1,2\r\n3,4\r\n", &error),
        AppendResult::CloseFailed);
    QCOMPARE(error, "DATA/a.csv: " + systemfaults::text(systemfaults::quotaExceeded()));
    QCOMPARE(dir.read(QStringLiteral("DATA/a.csv")), QByteArray("1,2\r\n3,4\r\n"));
    QCOMPARE(appendRows(QStringLiteral("DATA/a.csv"), "5,6\r\n", &error), AppendResult::Written);
    QCOMPARE(dir.read(QStringLiteral("DATA/a.csv")), QByteArray("1,2\r\n3,4\r\n5,6\r\n"));
}

void TestRecording::recorderWritesEveryRowInOrder()
{
    TempWorkDir dir;
    QByteArray expected;
    {
        RowFeed feed;
        Recorder recorder(feed);
        recorder.start();
        for (int batch = 0; batch < 50; ++batch) {
            std::vector<RecordingRow> rows;
            for (int i = 0; i < 200; ++i) {
                // Numbers run on across the batches: batch 3, row 5 is 605, with time 1605. All
                // 10,000 rows differ, so a lost, doubled or swapped row changes the bytes.
                const int n = batch * 200 + i;
                rows.push_back(row(1000 + n, n));
                // Encoded before the rows are moved into the feed, since `rows` cannot be relied
                // on after that.
                expected += encodeRecordingRow(rows.back());
            }
            feed.hand(recorder, std::move(rows));
        }
        // No waiting is needed before the comparison: stop() returns only after the rows already
        // handed in have been fetched and written.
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
    RowFeed feed;
    Recorder recorder(feed, log.sink());
    recorder.start();
    QByteArray expected;
    for (int i = 0; i < 30; ++i) {
        feed.hand(recorder, {row(2000 + i, i)});
        expected += encodeRecordingRow(row(2000 + i, i));
    }
    // Thirty rows meet the same obstacle, but one report is expected: trouble is told when it
    // changes, not at each failed try.
    QTRY_COMPARE(log.taken().size(), 1);
    QVERIFY2(log.taken().first().writeError.contains(systemfaults::fileInTheWayOfAFolder()),
        qPrintable(log.taken().first().writeError));
    QTRY_COMPARE(recorder.backlog(), std::size_t(30));

    // With the file gone the folder can be made, and the waiting rows must go out ahead of the one
    // handed in next.
    QVERIFY(QFile::remove(QStringLiteral("DATA")));
    feed.hand(recorder, {row(3000, 99)});
    expected += encodeRecordingRow(row(3000, 99));
    QTRY_COMPARE(recorder.backlog(), std::size_t(0));
    // A RecordingTrouble with nothing set is the all-clear. It is awaited separately because it
    // may arrive a little after the backlog has reached zero.
    QTRY_COMPARE(log.taken(), (QList<RecordingTrouble>{log.taken().first(), RecordingTrouble()}));
    recorder.stop();
    // In order, with the times the rows were built with, nothing twice.
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
    QCOMPARE(recorder.dropped(), std::uint64_t(0));
}

// A researcher has the recording file open in a spreadsheet program, which
// lets others read it but not write to it: the rows wait, the warning says
// that the file is held, and once it is closed the rows follow in order.
void TestRecording::recorderKeepsRowsWhileAnotherProgramHoldsTheFile()
{
    // Holding a file against writers is not possible everywhere; where it is not, the test is
    // skipped with the reason given.
    if (const char* why = HeldFile::unavailable())
        QSKIP(why);
    TempWorkDir dir;
    QDir().mkdir(QStringLiteral("DATA"));
    const QByteArray first = encodeRecordingRow(row(1709626442.5, 1));
    writeFile(QStringLiteral("DATA/rec.csv"), first);
    HeldFile held(QStringLiteral("DATA/rec.csv"));
    QVERIFY(held.isHeld());
    TroubleLog log;
    RowFeed feed;
    Recorder recorder(feed, log.sink());
    recorder.start();
    QByteArray expected = first;
    for (int i = 0; i < 30; ++i) {
        feed.hand(recorder, {row(2000 + i, i)});
        expected += encodeRecordingRow(row(2000 + i, i));
    }
    QTRY_COMPARE(log.taken().size(), 1);
    // Kept as a copy, so that the later comparison can ask for this same report followed by the
    // all-clear and nothing else.
    const RecordingTrouble trouble = log.taken().first();
    QVERIFY2(HeldFile::appendFailure(QStringLiteral("DATA/rec.csv"))
                 .match(trouble.writeError)
                 .hasMatch(),
        qPrintable(trouble.writeError));
    QTRY_COMPARE(recorder.backlog(), std::size_t(30));
    // The held file can still be read, and none of the waiting rows may have reached it.
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), first);

    held.release();
    feed.hand(recorder, {row(3000, 99)});
    expected += encodeRecordingRow(row(3000, 99));
    QTRY_COMPARE(recorder.backlog(), std::size_t(0));
    QTRY_COMPARE(log.taken(), (QList<RecordingTrouble>{trouble, RecordingTrouble()}));
    recorder.stop();
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
    QCOMPARE(recorder.dropped(), std::uint64_t(0));
}

// With a limit of 5, rows 0 to 4 fill the backlog, row 5 is dropped, and so are 6 and 7 handed in
// together: 3 dropped, 5 held. The oldest rows are the ones kept, so what reaches the file has no
// gap before the point where dropping began.
void TestRecording::recorderDropsTheNewestPastItsLimit()
{
    TempWorkDir dir;
    writeFile(QStringLiteral("DATA"), "in the way");
    TroubleLog log;
    RowFeed feed;
    Recorder recorder(feed, log.sink(), 5);
    recorder.start();
    for (int i = 0; i < 6; ++i)
        feed.hand(recorder, {row(100 + i, i)});
    feed.hand(recorder, {row(106, 6), row(107, 7)});
    QTRY_COMPARE(recorder.dropped(), std::uint64_t(3));
    QTRY_COMPARE(recorder.backlog(), std::size_t(5));
    // The count reaches the warning line, next to why writing fails.
    QTRY_VERIFY(!log.taken().isEmpty() && log.taken().last().droppedReadings == 3);
    QVERIFY2(log.taken().last().writeError.contains(systemfaults::fileInTheWayOfAFolder()),
        qPrintable(log.taken().last().writeError));

    QVERIFY(QFile::remove(QStringLiteral("DATA")));
    // No row is handed in after the obstacle is removed, so the recorder has to try again by
    // itself, without a wake.
    QTRY_COMPARE(recorder.backlog(), std::size_t(0));
    recorder.stop();
    // What was held is all there; a dropped reading is no reason to hide the
    // warning once writing works again.
    QByteArray expected;
    for (int i = 0; i < 5; ++i)
        expected += encodeRecordingRow(row(100 + i, i));
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
    // The write error is gone from the last report but the count stays, so this is not the
    // all-clear the other tests end with.
    RecordingTrouble droppedOnly;
    droppedOnly.droppedReadings = 3;
    QCOMPARE(log.taken().last(), droppedOnly);
}

void TestRecording::recorderStopsPromptlyWhileWritingFails()
{
    TempWorkDir dir;
    writeFile(QStringLiteral("DATA"), "in the way");
    RowFeed feed;
    Recorder recorder(feed);
    recorder.start();
    feed.hand(recorder, {row(1, 1)});
    // Makes sure that the recorder has already taken the row, so that stop() is timed with a row
    // it cannot write.
    QTRY_COMPARE(recorder.backlog(), std::size_t(1));
    QElapsedTimer timer;
    timer.start();
    recorder.stop();
    QVERIFY(timer.elapsed() < 5000); // one more try, not a wait for the disk
}

// The enum values travel through the table as int and are cast back in the test.
void TestRecording::recorderReportsCloseAndSyncErrorsWithoutWritingAgain_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("reported");
    QTest::newRow("close fails after the whole write")
        << int(FailingFileCalls::Call::Close) << int(RecordingTrouble::Reported::OnClosing);
    QTest::newRow("fdatasync fails")
        << int(FailingFileCalls::Call::Sync) << int(RecordingTrouble::Reported::OnSyncing);
}

// The rows went out whole, so they are not written again; the error reaches
// the warning line and clears once closing and syncing work again.
void TestRecording::recorderReportsCloseAndSyncErrorsWithoutWritingAgain()
{
    QFETCH(int, call);
    QFETCH(int, reported);
    // The error is expected in fileError, not in writeError, together with whether closing or
    // syncing reported it.
    RecordingTrouble trouble;
    trouble.fileError = "DATA/rec.csv: " + systemfaults::text(systemfaults::ioError());
    trouble.fileErrorReported = RecordingTrouble::Reported(reported);
    TempWorkDir dir;
    TroubleLog log;
    RowFeed feed;
    Recorder recorder(feed, log.sink());
    recorder.start();
    QByteArray expected;
    {
        FailingFileCalls failing(FailingFileCalls::Call(call), 1, systemfaults::ioError());
        std::vector<RecordingRow> rows;
        for (int i = 0; i < 20; ++i) {
            rows.push_back(row(4000 + i, i));
            expected += encodeRecordingRow(rows.back());
        }
        feed.hand(recorder, std::move(rows));
        QTRY_COMPARE(log.taken().size(), 1);
        QCOMPARE(log.taken().first(), trouble);
        // The single planned failure has been used up, so the rounds that follow close and sync
        // normally.
        QCOMPARE(failing.left(), 0);
    }
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
    QCOMPARE(recorder.backlog(), std::size_t(0));

    // Rows keep coming; once a round of them was closed and synced without
    // an error, the warning goes.
    for (int i = 20; !log.taken().endsWith(RecordingTrouble()) && i < 200; ++i) {
        // How many rows this takes depends on timing, so `expected` grows along with them. The
        // loop gives up after 180 rows, and the comparison below then fails for want of the
        // all-clear.
        feed.hand(recorder, {row(4000 + i, i)});
        expected += encodeRecordingRow(row(4000 + i, i));
        QTest::qWait(50);
    }
    QCOMPARE(log.taken(), (QList<RecordingTrouble>{trouble, RecordingTrouble()}));
    recorder.stop();
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
}

// In the second case file "a" gets rows 0, 1, 5, 7 and 8 and "b" gets 2, 3, 4 and 6, so a batch
// has to be split by file without changing the order within either. In the third, the cut row in
// each file must be ended once, before the first new row.
void TestRecording::batchedRowsAreTheBytesOfRowByRow_data()
{
    QTest::addColumn<QByteArray>("before"); // what each file holds already
    QTest::addColumn<QStringList>("files"); // the file of each row, in order
    QTest::newRow("one file") << QByteArray() << QStringList(40, QStringLiteral("a"));
    QTest::newRow("two files taking turns")
        << QByteArray() << QStringList{"a", "a", "b", "b", "b", "a", "b", "a", "a"};
    QTest::newRow("files ending in a cut row")
        << QByteArray("1,2\r\n17094,5") << QStringList{"a", "b", "a", "a", "b"};
}

void TestRecording::batchedRowsAreTheBytesOfRowByRow()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, files);
    TempWorkDir dir;
    const QStringList roads{QStringLiteral("batched"), QStringLiteral("row by row")};
    for (const QString& road : roads) {
        QDir().mkdir(road);
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")}) {
            if (!before.isEmpty())
                writeFile(road + '/' + name + QStringLiteral(".csv"), before);
        }
    }
    std::vector<RecordingRow> rows;
    for (int i = 0; i < files.size(); ++i) {
        rows.push_back(RecordingRow{QStringLiteral("batched/%1.csv").arg(files[i]),
            1709626442.25 + i, 300000.5 + i, Behaviour::Standing});
        // The reference is written here, one append per row, from the same encoded values that the
        // recorder later gets in a single batch.
        QCOMPARE(appendRow(QStringLiteral("row by row/%1.csv").arg(files[i]),
                     encodeRecordingRow(rows.back())),
            AppendResult::Written);
    }
    RowFeed feed;
    Recorder recorder(feed);
    recorder.start();
    feed.hand(recorder, std::move(rows));
    recorder.stop();
    for (const char* name : {"a.csv", "b.csv"}) {
        QCOMPARE(dir.read(QStringLiteral("batched/") + QLatin1String(name)),
            dir.read(QStringLiteral("row by row/") + QLatin1String(name)));
    }
    // Two empty reads would also compare equal; this makes sure that rows were really written.
    QVERIFY(dir.read(QStringLiteral("batched/a.csv")).endsWith("standing\r\n"));
}

void TestRecording::batchCutShortByTheFileSizeLimitLeavesNoPartAndIsWrittenLater()
{
    if (const char* why = FileSizeLimit::unavailable())
        QSKIP(why);
    TempWorkDir dir;
    QDir().mkdir(QStringLiteral("DATA"));
    // Rows 1 to 9 take 26 bytes each, such as "1709626442.5,1.0,sitting" with its CR LF; rows 10
    // and 11 take 27. The batch is therefore 8 * 26 + 2 * 27 = 262 bytes.
    const QByteArray first = encodeRecordingRow(row(1709626442.5, 1));
    writeFile(QStringLiteral("DATA/rec.csv"), first);
    std::vector<RecordingRow> rows;
    QByteArray expected = first;
    for (int i = 2; i < 12; ++i) {
        rows.push_back(row(1709626442.5 + i, i));
        expected += encodeRecordingRow(rows.back());
    }
    TroubleLog log;
    RowFeed feed;
    Recorder recorder(feed, log.sink());
    recorder.start();
    {
        // Room for the first row and a half of the batch: the write stops inside a row.
        FileSizeLimit limit(first.size() + (expected.size() - first.size()) / 2 + 7);
        // The limit is 26 + 262 / 2 + 7 = 164 bytes, which leaves 138 for the batch: five whole
        // rows and 8 bytes of the sixth.
        QVERIFY(limit.isSet());
        feed.hand(recorder, std::move(rows));
        QTRY_COMPARE(log.taken().size(), 1);
        QVERIFY2(log.taken().first().writeError.contains(QLatin1String("too large")),
            qPrintable(log.taken().first().writeError));
        // The part that did go out is taken off again, whole rows included, and all ten rows still
        // wait. If the five whole rows stayed in the file, the next try would write them twice.
        QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), first);
        QCOMPARE(recorder.backlog(), std::size_t(10));
    }
    // The limit ended with its scope, and nothing new is handed in: the recorder's own next try
    // writes the batch.
    QTRY_COMPARE(recorder.backlog(), std::size_t(0));
    recorder.stop();
    QCOMPARE(dir.read(QStringLiteral("DATA/rec.csv")), expected);
    QCOMPARE(log.taken(), (QList<RecordingTrouble>{log.taken().first(), RecordingTrouble()}));
}

// Runs the tests with a core application and no window, which still gives qWait() and the QTRY_
// macros an event loop to wait in.
QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording.moc"
