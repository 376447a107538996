/*
 * Checks that encodeField, encodeRow and decodeRow agree on one row format, using tables of rows
 * that Qt Test feeds to three tests. The first encodes fields, fixes the exact bytes of the first
 * one and decodes the row again. The other two call only decodeRow, with rows the encoder would
 * not write: odd but readable ones must give their fields, and broken quoting must be refused.
 */
#include "base/csvrow.h"

#include <QTest>

using namespace zelto;

using Fields = QList<QByteArray>;

// The row encoding of the data files and of the report's output, read back
// as the report reads it. (The exact bytes of encoded rows are checked with
// the recording.)
class TestCsvRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldsReadBackAsWritten_data();
    void fieldsReadBackAsWritten();
    void readsRowsOfOtherWriters_data();
    void readsRowsOfOtherWriters();
    void refusesBrokenQuoting_data();
    void refusesBrokenQuoting();
};

void TestCsvRow::fieldsReadBackAsWritten_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QByteArray>("firstField"); // as encodeField writes it

    QTest::newRow("recording row")
        << Fields{"1709626442.5", "523412.0", "sitting"} << QByteArray("1709626442.5");
    QTest::newRow("failure text holds a comma") << Fields{"No output, try a different port..",
        "x"} << QByteArray("\"No output, try a different port..\"");
    // The whole questionnaire line is a single field here. Its commas force the outer quotes, and
    // each quote inside is doubled, so "hi" becomes ""hi"".
    QTest::newRow("questionnaire row with quotes and commas")
        << Fields{"Break,Q_Energy,3,say \"hi\",10:31,,2024-05-14_10:33:05"}
        << QByteArray("\"Break,Q_Energy,3,say \"\"hi\"\",10:31,,2024-05-14_10:33:05\"");
    // One quote becomes four: the outer pair and the doubled quote between them.
    QTest::newRow("lone double quote") << Fields{"\""} << QByteArray("\"\"\"\"");
    QTest::newRow("CR and LF inside") << Fields{"a\r\nb", "c"} << QByteArray("\"a\r\nb\"");
    QTest::newRow("empty fields") << Fields{"", "", ""} << QByteArray();
    QTest::newRow("non-ASCII stays as its bytes")
        << Fields{"caf\xc3\xa9"} << QByteArray("caf\xc3\xa9");
}

void TestCsvRow::fieldsReadBackAsWritten()
{
    QFETCH(Fields, fields);
    QFETCH(QByteArray, firstField);
    QCOMPARE(encodeField(fields.front()), firstField);
    const QByteArray row = encodeRow(fields);
    QVERIFY(row.endsWith("\r\n"));
    Fields read;
    // decodeRow is given the row without its line ending, so exactly the last two bytes are cut
    // off. A CR LF inside a quoted field stays. The view points into `row`, which has to outlive
    // it.
    QVERIFY(decodeRow(QByteArrayView(row).chopped(2), read));
    QCOMPARE(read, fields);
}

void TestCsvRow::readsRowsOfOtherWriters_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<Fields>("fields");

    QTest::newRow("needless quotes")
        << QByteArray("\"1709626442.5\",1.0,sitting") << Fields{"1709626442.5", "1.0", "sitting"};
    // A quote has a special meaning only at the start of a field, so here it is plain data.
    QTest::newRow("quote inside an unquoted field") << QByteArray("a\"b,c") << Fields{"a\"b", "c"};
    QTest::newRow("empty row is one empty field") << QByteArray() << Fields{""};
    QTest::newRow("trailing comma") << QByteArray("a,") << Fields{"a", ""};
}

void TestCsvRow::readsRowsOfOtherWriters()
{
    QFETCH(QByteArray, row);
    QFETCH(Fields, fields);
    Fields read;
    QVERIFY(decodeRow(row, read));
    QCOMPARE(read, fields);
}

void TestCsvRow::refusesBrokenQuoting_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("quote never closed") << QByteArray("1.0,\"sitting");
    QTest::newRow("text after a closing quote") << QByteArray("\"a\"b,c");
    QTest::newRow("lone opening quote") << QByteArray("\"");
}

void TestCsvRow::refusesBrokenQuoting()
{
    QFETCH(QByteArray, row);
    // Only the refusal is checked. What the list holds afterwards is left open, so callers should
    // not rely on it.
    Fields read{"left over"};
    QVERIFY(!decodeRow(row, read));
}

QTEST_GUILESS_MAIN(TestCsvRow)
#include "tst_csvrow.moc"
