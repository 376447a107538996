/*
 * Checks the two steps from a device's byte stream to a reading: LineSplitter cuts the stream into
 * lines, and parseDeviceLine() turns one line into a double or refuses it. The parsing tests cover
 * number forms, encoding errors, range limits and the process locale. The splitting tests feed the
 * same streams in several chunk sizes, because the result must not depend on where a chunk ends. A
 * splitter carries its unfinished line, or the state of dropping an overlong one, from one feed()
 * to the next until a line feed or reset() ends it.
 */
#include "base/decimalform.h"
#include "sensor/lineparser.h"

#include <QTest>

#include <cfloat>
#include <clocale>
#include <cstdlib>

using namespace zelto;

namespace {

struct Collected {
    QList<QByteArray> lines;
    int overlong = 0;
    // The highest pendingBytes() seen after a feed, which lets a test check the limit during the
    // stream and not just at its end.
    qsizetype mostPending = 0;
};

// Feeds `stream` in chunks of `chunkSize` bytes (the whole stream at once when 0).
Collected split(LineSplitter& splitter, const QByteArray& stream, int chunkSize)
{
    Collected c;
    // The lower bound of 1 keeps the step positive even for an empty stream, for which the loop
    // does not run.
    const qsizetype step = chunkSize > 0 ? chunkSize : qMax<qsizetype>(stream.size(), 1);
    for (qsizetype at = 0; at < stream.size(); at += step) {
        // The last chunk may be shorter, and sliced() must not reach past the end: 12 bytes in
        // chunks of 64 give one chunk of 12. Lines are copied because a view does not own its
        // bytes.
        splitter.feed(
            QByteArrayView(stream).sliced(at, qMin(step, stream.size() - at)),
            [&](QByteArrayView line) { c.lines.append(line.toByteArray()); },
            [&] { ++c.overlong; });
        c.mostPending = qMax(c.mostPending, splitter.pendingBytes());
    }
    return c;
}

// The limit counts the bytes before the line feed: Max bytes plus "\n" are still delivered, Max +
// 1 bytes are dropped.
constexpr qsizetype Max = LineSplitter::MaxLineBytes;

} // namespace

class TestLineParser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void parseIgnoresProcessLocale();
    void split_data();
    void split();
    void overlongReportedWhenLineGrowsPastLimit();
    void resetForgetsPartialLine();
};

void TestLineParser::parse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("reading");

    auto ok = [](const char* name, const QByteArray& line, double reading) {
        QTest::newRow(name) << line << true << reading;
    };
    auto refused = [](const char* name, const QByteArray& line) {
        // The reading merely fills the column; parse() does not compare it for a refused line.
        QTest::newRow(name) << line << false << 0.0;
    };

    ok("typical line", "301234.56\r\n", 301234.56);
    // The last two bytes are cut without looking at them, so "100\n" loses "0\n" and reads as 10.
    ok("bare line feed drops last digit", "100\n", 10);
    // The cut comes before the UTF-8 check; otherwise these two invalid bytes would refuse the
    // line.
    ok("last two bytes dropped whatever they are", "42\xff\xff", 42);
    ok("spaces around number", "  42.5  \r\n", 42.5);
    ok("tabs and carriage return around number", "\t42\r\r\n", 42);
    // The literal is split because a hexadecimal escape takes in every hex digit after it: "\xa07"
    // would be one escape, not a space and a 7.
    ok("no-break space around number",
        "\xc2\xa0"
        "7\xc2\xa0\r\n",
        7);
    ok("plus sign", "+5\r\n", 5);
    ok("plus sign before a point", "+.5e1\r\n", 5);
    ok("minus sign", "-5.25\r\n", -5.25);
    ok("minus zero", "-0\r\n", -0.0);
    ok("leading zeros", "007\r\n", 7);
    ok("point at start", ".5\r\n", 0.5);
    ok("signed point at start", "-.5\r\n", -0.5);
    ok("point at end", "5.\r\n", 5);
    ok("exponent", "1e5\r\n", 100000);
    ok("upper-case exponent with sign", "2.5E-3\r\n", 0.0025);
    ok("exponent with plus sign", "3e+2\r\n", 300);
    ok("point at end before exponent", "5.e2\r\n", 500);
    ok("largest double", "1.7976931348623157e308\r\n", DBL_MAX);
    // A number too small for a double is accepted as zero with its sign kept, whereas one too
    // large is refused further down.
    ok("underflow to zero", "1e-400\r\n", 0);
    ok("negative underflow to minus zero", "-1e-400\r\n", -0.0);
    ok("subnormal", "4.9e-324\r\n", 4.9e-324);
    // A 1, 300 zeros and ".0" make 303 characters, and the value must still come out as 1e300.
    ok("number longer than a short buffer", "1" + QByteArray(300, '0') + ".0\r\n", 1e300);

    refused("empty", "");
    refused("one byte", "\n");
    // Cutting two bytes takes the digit along with the line feed and leaves nothing to parse.
    refused("line feed only after one digit", "5\n");
    refused("CR LF only", "\r\n");
    refused("spaces only", "   \r\n");
    refused("invalid UTF-8 byte",
        "\xff"
        "5\r\n");
    refused("UTF-8 sequence cut short", "5\xc3\r\n");
    // The cut removes "\xa9\n" and leaves "5\xc3", the first byte of a two-byte character without
    // its second.
    refused("multi-byte character cut by the dropped bytes", "5\xc3\xa9\n");
    // C0 A0 would decode to an ordinary space, which is allowed around a number, but UTF-8 forbids
    // the longer form.
    refused("overlong encoding of a space",
        "\xc0\xa0"
        "5\r\n");
    refused("encoded surrogate",
        "\xed\xa0\x80"
        "5\r\n");
    refused("stray continuation byte", "5\x80\r\n");
    refused("byte order mark",
        "\xef\xbb\xbf"
        "5\r\n");
    refused("full-width digit", "\xef\xbc\x95\r\n");
    // The explicit length is needed because the constructor would otherwise stop at the NUL and
    // leave just "5".
    refused("NUL after number", QByteArray("5\0\r\n", 4));
    refused("sign alone", "-\r\n");
    refused("two signs", "+-5\r\n");
    refused("space after sign", "- 5\r\n");
    refused("point alone", ".\r\n");
    refused("two points", "1.2.3\r\n");
    refused("point and exponent without digits", ".e2\r\n");
    refused("exponent without digits", "1e\r\n");
    refused("exponent sign without digits", "1e+\r\n");
    refused("exponent without mantissa", "e5\r\n");
    refused("point in exponent", "1e2.5\r\n");
    refused("space inside number", "1 5\r\n");
    refused("letters after number", "5abc\r\n");
    // This row and those down to the hexadecimal one hold forms that strtod() accepts, so the
    // grammar must be stricter than that function.
    refused("inf", "inf\r\n");
    refused("minus inf", "-inf\r\n");
    refused("infinity", "infinity\r\n");
    refused("nan", "nan\r\n");
    refused("NaN", "NaN\r\n");
    refused("hexadecimal", "0x10\r\n");
    refused("underscore", "1_000\r\n");
    refused("German decimal comma", "1,5\r\n");
    refused("thousands separator", "1,000.5\r\n");
    refused("overflow to infinity", "1e400\r\n");
    refused("negative overflow to infinity", "-1e400\r\n");
}

void TestLineParser::parse()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    QFETCH(double, reading);

    const std::optional<double> parsed = parseDeviceLine(line);
    QCOMPARE(parsed.has_value(), accepted);
    // The forms are compared as text because QCOMPARE on two doubles allows a small difference and
    // takes 0.0 and -0.0 as equal.
    if (accepted) // the decimal form tells every double apart, minus zero included
        QCOMPARE(decimalForm(*parsed), decimalForm(reading));
}

void TestLineParser::parseIgnoresProcessLocale()
{
    // A null name asks for the current locale without changing it. The text is copied because
    // later setlocale() calls may overwrite it.
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
        "nl_NL.UTF-8", "ru_RU.UTF-8", "de_DE"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        // An accepted name is not enough. With a decimal comma strtod() reads "1,5" as 1.5; with a
        // point it stops at the comma and returns 1.
        if (std::setlocale(LC_ALL, name) && std::strtod("1,5", nullptr) == 1.5) {
            chosen = name;
            break;
        }
    }
    if (!chosen) {
        // The search may have switched to a locale without a decimal comma, so it has to be undone
        // before the test is skipped.
        std::setlocale(LC_ALL, saved.constData());
        QSKIP("no locale with a decimal comma is installed");
    }

    const std::optional<double> point = parseDeviceLine("1.5\r\n");
    const std::optional<double> comma = parseDeviceLine("1,5\r\n");
    // Restored before the checks, because a failing check returns from the test and would leave
    // the locale changed for the tests that follow.
    std::setlocale(LC_ALL, saved.constData());
    QVERIFY2(point.has_value(), chosen);
    QCOMPARE(*point, 1.5);
    QVERIFY2(!comma.has_value(), chosen);
}

void TestLineParser::split_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("overlong");
    // Bytes still held once the stream ends: "301" leaves 3, while an overlong line leaves 0
    // because its bytes are discarded.
    QTest::addColumn<qsizetype>("pendingAfter");

    const QByteArray longest(Max, 'x');
    const QByteArray tooLong(Max + 1, 'x');
    struct Case {
        const char* name;
        QByteArray stream;
        QList<QByteArray> lines;
        int overlong;
        qsizetype pendingAfter;
    };
    const Case cases[] = {
        {"several lines", "1\r\n22\r\n333\r\n", {"1\r\n", "22\r\n", "333\r\n"}, 0, 0},
        {"empty lines", "\n\r\n\n", {"\n", "\r\n", "\n"}, 0, 0},
        {"unfinished line kept", "1\r\n301", {"1\r\n"}, 0, 3},
        {"longest line delivered", longest + "\n5\r\n", {longest + "\n", "5\r\n"}, 0, 0},
        {"longest unfinished line kept", "5\r\n" + longest, {"5\r\n"}, 0, Max},
        {"line one byte too long dropped", tooLong + "\n5\r\n", {"5\r\n"}, 1, 0},
        {"overlong line dropped up to its line feed",
            "1\r\n" + QByteArray(3 * Max, 'y') + "\r\n2\r\n", {"1\r\n", "2\r\n"}, 1, 0},
        {"two overlong lines reported once each", tooLong + "\n" + tooLong + "\n3\r\n", {"3\r\n"},
            2, 0},
        {"overlong line without line feed yet", "4\r\n" + tooLong + "zz", {"4\r\n"}, 1, 0},
    };
    for (const Case& c : cases) {
        // Chunks of one byte put a boundary at every position, also between CR and LF; 0 feeds the
        // stream whole. Nine cases in five sizes give 45 rows.
        for (int chunk : {0, 1, 3, 64, 65536}) {
            const QByteArray name = QByteArray(c.name) + " in chunks of "
                + (chunk ? QByteArray::number(chunk) : QByteArray("whole stream"));
            QTest::newRow(name.constData())
                << c.stream << chunk << c.lines << c.overlong << c.pendingAfter;
        }
    }
}

void TestLineParser::split()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, chunkSize);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, overlong);
    QFETCH(qsizetype, pendingAfter);

    LineSplitter splitter;
    // The leading :: reaches the helper function, which this member of the same name hides.
    const Collected c = ::split(splitter, stream, chunkSize);
    QCOMPARE(c.lines, lines);
    QCOMPARE(c.overlong, overlong);
    QCOMPARE(splitter.pendingBytes(), pendingAfter);
    // Holds for overlong streams too, so a line without an end cannot make the buffer grow past
    // the limit.
    QVERIFY(c.mostPending <= Max);
}

void TestLineParser::overlongReportedWhenLineGrowsPastLimit()
{
    LineSplitter splitter;
    int overlong = 0;
    QList<QByteArray> lines;
    auto onLine = [&](QByteArrayView line) { lines.append(line.toByteArray()); };
    auto onOverlong = [&] { ++overlong; };

    // Exactly Max bytes are still a permitted line, so they are kept and not reported; the next
    // single byte tips it over.
    splitter.feed(QByteArray(Max, 'x'), onLine, onOverlong);
    QCOMPARE(overlong, 0);
    QCOMPARE(splitter.pendingBytes(), Max);
    splitter.feed("x", onLine, onOverlong);
    QCOMPARE(overlong, 1); // before its line feed has come
    QCOMPARE(splitter.pendingBytes(), 0);
    // These bytes continue the line already reported, so they are neither counted again nor
    // stored.
    splitter.feed(QByteArray(10 * Max, 'x'), onLine, onOverlong);
    QCOMPARE(overlong, 1);
    QCOMPARE(splitter.pendingBytes(), 0);
    // The first line feed ends the dropped line, and "7\r\n" after it is delivered as usual.
    splitter.feed("x\r\n7\r\n", onLine, onOverlong);
    QCOMPARE(overlong, 1);
    QCOMPARE(lines, QList<QByteArray>{"7\r\n"});
}

void TestLineParser::resetForgetsPartialLine()
{
    LineSplitter splitter;
    QList<QByteArray> lines;
    int overlong = 0;
    auto onLine = [&](QByteArrayView line) { lines.append(line.toByteArray()); };
    auto onOverlong = [&] { ++overlong; };

    splitter.feed("3012", onLine, onOverlong);
    // Without the reset the next feed would complete the old line as "30125\r\n".
    splitter.reset();
    QCOMPARE(splitter.pendingBytes(), 0);
    splitter.feed("5\r\n", onLine, onOverlong);
    QCOMPARE(lines, QList<QByteArray>{"5\r\n"});

    // A new connection also ends the dropping of an overlong line.
    splitter.feed(QByteArray(Max + 1, 'x'), onLine, onOverlong);
    QCOMPARE(overlong, 1);
    // Without this reset, "6\r\n" would be taken as the tail of the overlong line and lost.
    splitter.reset();
    splitter.feed("6\r\n", onLine, onOverlong);
    QCOMPARE(lines, (QList<QByteArray>{"5\r\n", "6\r\n"}));
}

QTEST_GUILESS_MAIN(TestLineParser)
#include "tst_lineparser.moc"
