#include "base/decimalform.h"

#include <QtTest>

#include <cmath>
#include <limits>

using zelto::decimalForm;

class TestDecimalForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheShortestRoundTripDigits_data();
    void writesTheShortestRoundTripDigits();
    void readsBackAsTheSameDouble();
};

void TestDecimalForm::writesTheShortestRoundTripDigits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("whole reading gets point zero") << 523412.0 << QByteArray("523412.0");
    QTest::newRow("zero") << 0.0 << QByteArray("0.0");
    QTest::newRow("negative zero keeps its sign") << -0.0 << QByteArray("-0.0");
    QTest::newRow("negative with fraction") << -1234.5 << QByteArray("-1234.5");
    QTest::newRow("half") << 0.5 << QByteArray("0.5");
    QTest::newRow("exponent -4 stays positional") << 0.0001 << QByteArray("0.0001");
    // Exponents have a sign and at least two digits, hence e-05, while 5e-324 below keeps its
    // three.
    QTest::newRow("exponent -5 switches to e-05") << 0.00001 << QByteArray("1e-05");
    QTest::newRow("1e15 stays positional") << 1e15 << QByteArray("1000000000000000.0");
    QTest::newRow("1e16 switches to e+16") << 1e16 << QByteArray("1e+16");
    QTest::newRow("more digits in exponent form") << 1.5e16 << QByteArray("1.5e+16");
    QTest::newRow("three-digit exponent") << 1e100 << QByteArray("1e+100");
    // The literal has 18 digits and no exact double. The nearest one is 123456789012345680, whose
    // shortest form needs 17 digits.
    QTest::newRow("seventeen digits")
        << 123456789012345678.0 << QByteArray("1.2345678901234568e+17");
    QTest::newRow("shortest, not exact binary value") << 0.1 << QByteArray("0.1");
    QTest::newRow("epoch seconds with fraction")
        << 1709626442.1234567 << QByteArray("1709626442.1234567");
    QTest::newRow("classifier extreme") << 301000.0 << QByteArray("301000.0");
    QTest::newRow("tiny negative") << -2.5e-7 << QByteArray("-2.5e-07");
    QTest::newRow("smallest subnormal") << 5e-324 << QByteArray("5e-324");
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << QByteArray("1.7976931348623157e+308");
    QTest::newRow("not a number") << std::nan("") << QByteArray("nan");
    QTest::newRow("infinity") << inf << QByteArray("inf");
    QTest::newRow("negative infinity") << -inf << QByteArray("-inf");
}

void TestDecimalForm::writesTheShortestRoundTripDigits()
{
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(decimalForm(value), expected);
}

void TestDecimalForm::readsBackAsTheSameDouble()
{
    // A spread of magnitudes and digit counts, each written and read back.
    double x = 1.0 / 3.0;
    for (int i = 0; i < 2000; ++i) {
        // The power runs from -30 to 29 and starts over every 60 rounds, and odd rounds are
        // negative.
        const double value = (i % 2 ? -x : x) * std::pow(10.0, (i % 60) - 30);
        const QByteArray text = decimalForm(value);
        bool ok = false;
        QCOMPARE(text.toDouble(&ok), value);
        QVERIFY(ok);
        // The remainder keeps x from 0 to below 10 while its digits change: 1/3 is followed by
        // about 2.574. The sequence is fixed, so a failing value comes up again in the next run.
        x = std::fmod(x * 7.31 + 0.137, 10.0);
    }
}

QTEST_GUILESS_MAIN(TestDecimalForm)
#include "tst_decimalform.moc"
