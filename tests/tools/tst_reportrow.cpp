/*
 * Checks how the text of a recording becomes rows with a time in nanoseconds and a label. goodRows
 * and badRows hand single rows to parseRecordingRow, the general path, and compare its values or
 * its exact error text. plainPathAgrees gives the same rows to parsePlainRow and demands equal
 * results wherever that path accepts one. rowsSurviveChunkEdges covers the step before parsing: it
 * writes a file and lets LineReader cut it up with a small and a large buffer. Qt Test fills the
 * table of each test from the _data function of the same name.
 */
#include "tools/report/linereader.h"
#include "tools/report/plainrow.h"
#include "tools/report/recordingrow.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zelto::report;

// QTest::addColumn and QFETCH pass values through Qt's metatype system, so Label has to be known
// there to serve as a column.
Q_DECLARE_METATYPE(zelto::report::Label)

// Reading one recording row, and cutting a file into rows.
class TestReportRow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void goodRows_data();
    void goodRows();
    void badRows_data();
    void badRows();
    void plainPathAgrees_data();
    void plainPathAgrees();
    void rowsSurviveChunkEdges_data();
    void rowsSurviveChunkEdges();
};

void TestReportRow::goodRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<Label>("label");

    // The expected time is the seconds times 1e9 plus the fraction filled up to nine digits:
    // .1234567 becomes 123456700. That makes 19 digits, more than a double can hold exactly, so a
    // parser going through double would miss this value.
    QTest::newRow("as the tool writes it") << QByteArray("1709626442.1234567,523412.0,standing")
                                           << qint64{1709626442'123456700} << Label::Standing;
    QTest::newRow("whole seconds") << QByteArray("1709626442,523412.0,sitting")
                                   << qint64{1709626442'000000000} << Label::Sitting;
    QTest::newRow("fraction beyond nanoseconds is cut")
        << QByteArray("1709626442.1234567891,1.0,break") << qint64{1709626442'123456789}
        << Label::Break;
    QTest::newRow("reading in exponent form") << QByteArray("1709626442.5,1e-05,Recording...")
                                              << qint64{1709626442'500000000} << Label::Recording;
    QTest::newRow("negative zero reading") << QByteArray("1709626442.5,-0.0,sitting")
                                           << qint64{1709626442'500000000} << Label::Sitting;
    QTest::newRow("time in exponent form") << QByteArray("1.7096264425e+09,1.0,sitting")
                                           << qint64{1709626442'500000000} << Label::Sitting;
    // The quotes keep the comma in the text from starting a fourth field; badRows has the same
    // text without them.
    QTest::newRow("failure text in quotes")
        << QByteArray("1709626442.5,1.0,\"No output, try a different port..\"")
        << qint64{1709626442'500000000} << Label::Failure;
    QTest::newRow("time in quotes") << QByteArray("\"1709626442.5\",1.0,sitting")
                                    << qint64{1709626442'500000000} << Label::Sitting;
}

void TestReportRow::goodRows()
{
    QFETCH(QByteArray, row);
    QFETCH(qint64, time);
    QFETCH(Label, label);
    RecordingRow parsed;
    QString problem;
    // The parser takes a begin and end pointer and a row without its line end. On refusal the test
    // prints the parser's own message.
    QVERIFY2(parseRecordingRow(row.constData(), row.constData() + row.size(), parsed, &problem),
        qPrintable(problem));
    QCOMPARE(parsed.time, time);
    QCOMPARE(parsed.label, label);
}

void TestReportRow::badRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("problem");

    // An empty QByteArray gives equal begin and end pointers, so the parser must not look at a
    // first byte here.
    QTest::newRow("empty") << QByteArray() << "empty row";
    QTest::newRow("two fields") << QByteArray("1709626442.5,1.0")
                                << "2 fields instead of 3: \"1709626442.5,1.0\"";
    QTest::newRow("four fields") << QByteArray("1709626442.5,1.0,sitting,x")
                                 << "4 fields instead of 3: \"1709626442.5,1.0,sitting,x\"";
    // Long input is quoted in the message up to its first 40 characters, followed by three dots;
    // the cut falls inside "different".
    QTest::newRow("failure text without its quotes")
        << QByteArray("1709626442.5,1.0,No output, try a different port..")
        << "4 fields instead of 3: \"1709626442.5,1.0,No output, try a differ...\"";
    QTest::newRow("time is text") << QByteArray("noon,1.0,sitting")
                                  << "time is not a number: \"noon\"";
    QTest::newRow("time is nan") << QByteArray("nan,1.0,sitting")
                                 << "time is not a number: \"nan\"";
    // 1e12 seconds are 1e21 nanoseconds, while a signed 64-bit integer ends near 9.2e18, so the
    // range has to be checked before the conversion.
    QTest::newRow("time past the year 2255")
        << QByteArray("1e12,1.0,sitting") << "time is not a number: \"1e12\"";
    QTest::newRow("time with a space")
        << QByteArray(" 1709626442.5,1.0,sitting") << "time is not a number: \" 1709626442.5\"";
    QTest::newRow("reading is inf")
        << QByteArray("1709626442.5,inf,sitting") << "reading is not a number: \"inf\"";
    QTest::newRow("reading is empty")
        << QByteArray("1709626442.5,,sitting") << "reading is not a number: \"\"";
    QTest::newRow("reading with two points")
        << QByteArray("1709626442.5,1.0.0,sitting") << "reading is not a number: \"1.0.0\"";
    QTest::newRow("reading with a plus sign, which the tool never writes")
        << QByteArray("1709626442.5,+1.0,sitting") << "reading is not a number: \"+1.0\"";
    QTest::newRow("label in another case")
        << QByteArray("1709626442.5,1.0,Sitting") << "unknown label: \"Sitting\"";
    QTest::newRow("label cut short")
        << QByteArray("1709626442.5,1.0,sitt") << "unknown label: \"sitt\"";
    QTest::newRow("status text of an idle window") << QByteArray(
        "1709626442.5,1.0,Awaiting connection...") << "unknown label: \"Awaiting connection...\"";
    // A row that cannot be split has no single field to blame, so the message quotes the whole
    // row, its stray quote included.
    QTest::newRow("quote never closed") << QByteArray("1709626442.5,1.0,\"sitting")
                                        << "unreadable quoting: \"1709626442.5,1.0,\"sitting\"";
}

void TestReportRow::badRows()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, problem);
    RecordingRow parsed;
    QString text;
    QVERIFY(!parseRecordingRow(row.constData(), row.constData() + row.size(), parsed, &text));
    // The whole text is compared, so a change of wording in the parser needs the same change in
    // the table above.
    QCOMPARE(text, problem);
}

void TestReportRow::plainPathAgrees_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("plain"); // read by the one-pass path

    // Takes the first 0 to 11 digits: with 3 the time is 1715582820.987, with 0 it ends in a bare
    // point and must still be read. With 10 and 11 there are more digits than nanoseconds can
    // hold, and both paths must drop the same ones.
    for (int digits = 0; digits <= 11; ++digits) {
        const QByteArray fraction = QByteArray("98765432109").left(digits);
        QTest::addRow("%d fraction digits", digits) << "1715582820." + fraction
                + ",296427.07,sitting\r\n" << true;
    }
    QTest::newRow("no fraction") << QByteArray("1715582820,296427.07,break\r\n") << true;
    QTest::newRow("short time") << QByteArray("5.5,1,standing\r\n") << true;
    QTest::newRow("line feed only") << QByteArray("1715582820.5,1.0,Recording...\n") << true;
    QTest::newRow("negative reading") << QByteArray("1715582820.5,-1.0,sitting\r\n") << true;
    QTest::newRow("reading without fraction") << QByteArray("1715582820.5,12,sitting\r\n") << true;
    // 17155828200 seconds would be about 1.7e19 nanoseconds, too many for a signed 64-bit integer.
    QTest::newRow("eleven digits of seconds")
        << QByteArray("17155828200.5,1.0,sitting\r\n") << false;
    // A false here does not mean a bad row: the general path reads exponents and quoted text, as
    // goodRows shows.
    QTest::newRow("exponent reading") << QByteArray("1715582820.5,1e-05,sitting\r\n") << false;
    QTest::newRow("quoted failure text")
        << QByteArray("1715582820.5,1.0,\"No output, try a different port..\"\r\n") << false;
    QTest::newRow("label with a tail") << QByteArray("1715582820.5,1.0,sittingX\r\n") << false;
    QTest::newRow("label cut short") << QByteArray("1715582820.5,1.0,sitt\r\n") << false;
    QTest::newRow("lone point as reading") << QByteArray("1715582820.5,.,sitting\r\n") << false;
    QTest::newRow("lone minus as reading") << QByteArray("1715582820.5,-,sitting\r\n") << false;
    QTest::newRow("carriage return inside")
        << QByteArray("1715582820.5,1.0,sitting\r\r\n") << false;
    QTest::newRow("empty row") << QByteArray("\r\n") << false;
}

// The one-pass path reads the tool's own rows and gives the same time and
// label as the general path; everything else it leaves to the general path.
void TestReportRow::plainPathAgrees()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, plain);
    // Puts LineReader::Slack zero bytes behind the row, so that reads up to that far past its end
    // still fall in memory the test owns. The end pointer leaves them out.
    QByteArray bytes = row + QByteArray(LineReader::Slack, '\0');
    const char* end = bytes.constData() + row.size();
    RecordingRow fast;
    const char* next = parsePlainRow(bytes.constData(), end, fast);
    QCOMPARE(next != nullptr, plain);
    if (!next)
        return;
    // The plain path consumes the line end too and returns the start of the next row, which for a
    // single row is its end.
    QCOMPARE(next, end);
    RecordingRow general;
    // The general path wants the row without its line end, so two bytes go for CR LF and one for a
    // lone LF.
    const QByteArray line = row.left(row.size() - (row.endsWith("\r\n") ? 2 : 1));
    // The problem pointer may be null when the caller does not need the message.
    QVERIFY(parseRecordingRow(line.constData(), line.constData() + line.size(), general, nullptr));
    QCOMPARE(fast.time, general.time);
    QCOMPARE(fast.label, general.label);
}

void TestReportRow::rowsSurviveChunkEdges_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("rows split across many small chunks") << 100;
    QTest::newRow("one big chunk") << int(LineReader::Chunk);
}

// Rows end in CR LF or LF; the last one may have no end; a row longer than
// the buffer is handed out once, shortened, and its bytes are skipped.
void TestReportRow::rowsSurviveChunkEdges()
{
    QFETCH(int, chunk);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QByteArray bytes;
    QList<QByteArray> expected;
    // Rows are 24 or 25 bytes plus one or two for the line end. A buffer of 100 therefore never
    // holds four whole rows, and its edges fall at changing places, between CR and LF among them.
    for (int i = 0; i < 50; ++i) {
        const QByteArray row = "1709626442." + QByteArray::number(i) + ",1.0,sitting";
        bytes += row + (i % 2 ? "\r\n" : "\n");
        expected.append(row);
    }
    // With the small buffer, 250 bytes cannot fit and the row is expected back as its first 80.
    // With the big one, the row has 10 bytes and comes back whole.
    const QByteArray longRow(chunk == 100 ? 250 : 10, 'x');
    bytes += longRow + "\r\n";
    expected.append(chunk == 100 ? QByteArray(80, 'x') : longRow);
    // The whole row after the long one shows that skipping stops at the right line end; the piece
    // after it has no line end at all.
    bytes += "1709626443.0,1.0,sitting\r\n1709626443.5,1.";
    expected.append("1709626443.0,1.0,sitting");
    expected.append("1709626443.5,1.");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QList<QByteArray> rows;
    QList<RowEnd> ends;
    std::atomic<std::int64_t> bytesRead{0};
    QString error;
    LineReader reader{std::size_t(chunk)};
    QVERIFY(reader.read(
        path,
        [&](const char* begin, const char* end, std::int64_t line, RowEnd how) {
            // Lines count from 1, and the shortened row counts once. QCOMPARE returns from this
            // lambda alone, so after a mismatch the reader goes on, with the test already marked
            // as failed.
            QCOMPARE(line, std::int64_t(rows.size() + 1));
            // Copies the bytes, so the collected rows do not depend on the reader's buffer once
            // the call returns.
            rows.append(QByteArray(begin, int(end - begin)));
            ends.append(how);
        },
        &error, &bytesRead));
    QCOMPARE(rows, expected);
    // Index 50 is the long row, after the fifty short ones at 0 to 49.
    QCOMPARE(ends.at(50), chunk == 100 ? RowEnd::TooLong : RowEnd::LineFeed);
    QCOMPARE(ends.at(51), RowEnd::LineFeed);
    QCOMPARE(ends.last(), RowEnd::CutAtEnd);
    // The count covers the file's full size: line ends and the skipped bytes of the long row are
    // included.
    QCOMPARE(bytesRead.load(), std::int64_t(bytes.size()));
}

QTEST_GUILESS_MAIN(TestReportRow)
#include "tst_reportrow.moc"
