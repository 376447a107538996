/*
 * Checks isDecimalNumber() against a table of texts, each tried once with a leading plus refused
 * and once with it accepted. matches_data() fills the table and QTest calls matches() for each
 * row, so a new case needs only a row with its two expected results. The two results differ in
 * just two rows, both a valid number behind a plus; in the others both modes must agree.
 */
#include "base/numbergrammar.h"

#include <QTest>

using zelto::isDecimalNumber;
using zelto::LeadingPlus;

// The grammar that the device lines and the data files share; the two
// differ only in a leading plus.
class TestNumberGrammar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matches_data();
    void matches();
};

void TestNumberGrammar::matches_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("inDataFiles"); // LeadingPlus::Refused
    QTest::addColumn<bool>("fromDevice");  // LeadingPlus::Accepted

    QTest::newRow("digits") << QByteArray("523412") << true << true;
    QTest::newRow("decimal form of a reading") << QByteArray("523412.0") << true << true;
    QTest::newRow("minus") << QByteArray("-0.0") << true << true;
    QTest::newRow("leading plus only from the device") << QByteArray("+5") << false << true;
    QTest::newRow("point at start") << QByteArray(".5") << true << true;
    QTest::newRow("point at end") << QByteArray("5.") << true << true;
    QTest::newRow("exponent with plus") << QByteArray("1e+16") << true << true;
    QTest::newRow("upper-case exponent with minus") << QByteArray("2.5E-3") << true << true;
    QTest::newRow("plus before an exponent form") << QByteArray("+1e-05") << false << true;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("sign alone") << QByteArray("-") << false << false;
    QTest::newRow("plus alone") << QByteArray("+") << false << false;
    QTest::newRow("two signs") << QByteArray("+-5") << false << false;
    QTest::newRow("point alone") << QByteArray(".") << false << false;
    QTest::newRow("two points") << QByteArray("1.2.3") << false << false;
    QTest::newRow("exponent without digits") << QByteArray("1e") << false << false;
    QTest::newRow("exponent sign without digits") << QByteArray("1e+") << false << false;
    QTest::newRow("exponent without mantissa") << QByteArray("e5") << false << false;
    QTest::newRow("point in exponent") << QByteArray("1e2.5") << false << false;
    QTest::newRow("white space around") << QByteArray(" 5 ") << false << false;
    QTest::newRow("decimal comma") << QByteArray("1,5") << false << false;
    // strtod() would take inf, nan and hexadecimal; these three rows keep the grammar narrower
    // than the C library's.
    QTest::newRow("inf") << QByteArray("inf") << false << false;
    QTest::newRow("nan") << QByteArray("nan") << false << false;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << false << false;
    // The explicit length keeps the NUL in the text. Without it the constructor would stop there
    // and the row would hold a plain "5", which is a number.
    QTest::newRow("NUL after digits") << QByteArray("5\0", 2) << false << false;
}

void TestNumberGrammar::matches()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, inDataFiles);
    QFETCH(bool, fromDevice);
    // A failed QCOMPARE leaves the function, so the second mode is not tried for a row that fails
    // here.
    QCOMPARE(isDecimalNumber(text, LeadingPlus::Refused), inDataFiles);
    QCOMPARE(isDecimalNumber(text, LeadingPlus::Accepted), fromDevice);
}

QTEST_GUILESS_MAIN(TestNumberGrammar)
#include "tst_numbergrammar.moc"
