// Every reading that arrives from the cushion becomes one row of the
// connection's recording file, through the real window and a pseudo-terminal.
#include "base/decimalform.h"
#include "gui/mainwindow.h"
#include "gui/portpanel.h"
#include "monitor/classifierconstants.h"
#include "monitor/recorder.h"
#include "sensor/portconnection.h"

#include "appfixture.h"
#include "recordingrows.h"
#include "systemfaults.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zelto;

namespace {

// One full classifier window of equal readings. The row counts below put WindowReadings at 88:
// three windows give 264 rows.
std::vector<double> window(double value)
{
    return std::vector<double>(WindowReadings, value);
}

} // namespace

// Each case drives its own AppFixture and reads the recording file back. Readings cross a
// pseudo-terminal, so the cases wait with QTRY_ macros before they pick rows; a plain compare
// right after send could look too early.
class TestRecordingFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyReadingBecomesOneRowInOrder();
    void windowClosingReadingCarriesItsWindowsLabel();
    void twoConnectionsInOneMinuteShareTheFile();
    void noRowLostWhileAFileNamedDataIsInTheWay();
    void rowCutShortBeforeIsEndedFirst();
};

void TestRecordingFlow::everyReadingBecomesOneRowInOrder()
{
    AppFixture f;
    // The folder must be absent beforehand, so that the file found later proves the program makes
    // DATA itself.
    QVERIFY(!QFile::exists(QStringLiteral("DATA")));
    f.connectCushion();
    QCOMPARE(f.app().recordingFile(), QStringLiteral("DATA/2024-03-05-0914_recording.csv"));

    std::vector<double> readings;
    QStringList expected;
    for (int i = 0; i < 500; ++i) {
        readings.push_back(300000.25 + i);
        expected << QString::fromLatin1(decimalForm(readings.back()) + ",Recording...");
    }
    // Reading 501 checks the exponent form. Five windows use up 440 readings, so this one is
    // number 61 of an unfinished sixth window and cannot alter a label.
    readings.push_back(1e-05);
    expected << QStringLiteral("1e-05,Recording...");
    QVERIFY(f.send(readings));
    QTRY_COMPARE(completeRowCount(f.recording()), int(readings.size()));
    QCOMPARE(readingAndLabelColumns(f.recording()), expected);

    // No header; every row ends in CR LF; the time is the clock's epoch seconds.
    const QList<RecordingFileRow> rows = recordingRows(f.recording());
    // The match is exact only while the clock still reads what it read when the first reading was
    // recorded, so do not advance it before this line.
    QCOMPARE(rows.first().text, decimalForm(f.clock().epochSeconds()) + ",300000.25,Recording...");
    for (const RecordingFileRow& row : rows) {
        QCOMPARE(row.ending, QByteArray("\r\n"));
        QVERIFY2(!row.text.contains('\r'), row.text.constData());
    }
}

void TestRecordingFlow::windowClosingReadingCarriesItsWindowsLabel()
{
    AppFixture f;
    f.connectCushion();
    // Window 1 keeps "Recording..." (one extreme only), window 2 closes high
    // and is the first classified ("standing"), window 3 sits.
    std::vector<double> readings = window(300000);
    for (const double v : window(800000))
        readings.push_back(v);
    for (const double v : window(300000))
        readings.push_back(v);
    QVERIFY(f.send(readings));
    QTRY_COMPARE(completeRowCount(f.recording()), 264);
    QTRY_COMPARE(f.status(), QStringLiteral("sitting"));
    // Each window-closing reading carries the label of its own window; the
    // readings before it carry the label that stood while they came.
    const QStringList rows = readingAndLabelColumns(f.recording());
    // Rows count from 0, so with 88 readings a window the closing rows are 87, 175 and 263. Rows
    // 174 and 262 come just before a close and still show the earlier label.
    QCOMPARE(rows.at(87), QStringLiteral("300000.0,Recording..."));
    QCOMPARE(rows.at(174), QStringLiteral("800000.0,Recording..."));
    QCOMPARE(rows.at(175), QStringLiteral("800000.0,standing"));
    QCOMPARE(rows.at(262), QStringLiteral("300000.0,standing"));
    QCOMPARE(rows.at(263), QStringLiteral("300000.0,sitting"));
}

void TestRecordingFlow::twoConnectionsInOneMinuteShareTheFile()
{
    AppFixture f;
    f.connectCushion();
    QVERIFY(f.send({1, 2, 3}));
    // Waits for all three rows, so that no reading is still under way when the connection ends.
    QTRY_COMPARE(completeRowCount(f.recording()), 3);
    f.pressConnectToggle(); // Disconnect
    QCOMPARE(f.root().connectButton()->text(), QStringLiteral("Connect"));

    f.clock().advance(40); // 09:14:40, the same minute
    f.pressConnectToggle();
    QCOMPARE(f.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(f.send({4, 5}));
    QTRY_COMPARE(completeRowCount(f.recording()), 5);
    QCOMPARE(readingAndLabelColumns(f.recording()),
        (QStringList{"1.0,Recording...", "2.0,Recording...", "3.0,Recording...", "4.0,Recording...",
            "5.0,Recording..."}));

    f.pressConnectToggle();
    // The clock goes from 09:14:40 to 09:15:40 while disconnected; the next connect then names its
    // file after minute 0915.
    f.clock().advance(60); // the next minute: a new file
    f.pressConnectToggle();
    QVERIFY(f.send({6}));
    QCOMPARE(f.app().recordingFile(), QStringLiteral("DATA/2024-03-05-0915_recording.csv"));
    QTRY_COMPARE(readingAndLabelColumns(f.recording()), QStringList{"6.0,Recording..."});
}

void TestRecordingFlow::noRowLostWhileAFileNamedDataIsInTheWay()
{
    AppFixture f;
    {
        // A plain file of this name keeps the folder DATA from being created. The inner block
        // closes it before the program connects.
        QFile blocker(QStringLiteral("DATA"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    f.connectCushion();
    QVERIFY(f.send(window(300000)));
    // The classifier and the label go on; the participant sees the trouble.
    QTRY_COMPARE(f.status(), QStringLiteral("Recording..."));
    QTRY_VERIFY(f.root().warningLine()->isVisible());
    QVERIFY2(f.root().warningLine()->text().contains(systemfaults::fileInTheWayOfAFolder()),
        qPrintable(f.root().warningLine()->text()));
    QCOMPARE(f.root().statusLabel()->text(), QStringLiteral("Recording..."));
    QVERIFY(f.send({1, 2, 3}));
    // The window of 88 and these three readings all wait in the backlog.
    QTRY_COMPARE(f.app().recorder().backlog(), std::size_t(91));

    // No reading is sent after this, so the backlog has to be written without a new arrival to set
    // it off.
    QVERIFY(QFile::remove(QStringLiteral("DATA")));
    QTRY_COMPARE(completeRowCount(f.recording()), 91);
    QTRY_VERIFY(!f.root().warningLine()->isVisible());
    const QStringList rows = readingAndLabelColumns(f.recording());
    QCOMPARE(rows.first(), QStringLiteral("300000.0,Recording..."));
    QCOMPARE(rows.mid(WindowReadings),
        (QStringList{"1.0,Recording...", "2.0,Recording...", "3.0,Recording..."}));
    QCOMPARE(f.app().recorder().dropped(), std::uint64_t(0));
}

void TestRecordingFlow::rowCutShortBeforeIsEndedFirst()
{
    AppFixture f;
    QDir().mkdir(QStringLiteral("DATA"));
    {
        QFile earlier(QStringLiteral("DATA/2024-03-05-0914_recording.csv"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // The second row stops inside its reading and has no line ending. The file name must match
        // the minute in which the fixture connects, or the program would write to another file.
        earlier.write("1709626442.5,1.0,sitting\r\n1709626442.6,30");
    }
    f.connectCushion();
    QVERIFY(f.send({7}));
    // The whole row, the cut one now ended, and the new one. Without the added ending the last two
    // would run together into one row.
    QTRY_COMPARE(completeRowCount(f.recording()), 3);
    const QList<RecordingFileRow> rows = recordingRows(f.recording());
    QCOMPARE(rows.at(1).text, QByteArray("1709626442.6,30"));
    QCOMPARE(rows.at(1).ending, QByteArray("\r\n"));
    QCOMPARE(rows.at(2).reading + ',' + rows.at(2).label, QByteArray("7.0,Recording..."));
    QCOMPARE(rows.at(2).ending, QByteArray("\r\n"));
}

QTEST_MAIN(TestRecordingFlow)
#include "tst_recordingflow.moc"
