// The signal window in the real program: Ctrl+Shift+S on the main window
// opens it while a cushion (a pseudo-terminal) streams; it shows the
// readings coming, the recording goes on unchanged, and it warns once the
// cushion has gone quiet.
#include "base/decimalform.h"
#include "gui/mainwindow.h"
#include "gui/signalwindow.h"

#include "appfixture.h"
#include "recordingrows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zelto;

namespace {

SignalWindow* signalWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("Signal"))
            return qobject_cast<SignalWindow*>(w);
    return nullptr;
}

QString figure(const char* name)
{
    SignalWindow* w = signalWindow();
    const QLabel* label = w ? w->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QString();
}

// The number at the end of a figure such as "Readings per second: 1440".
long long number(const QString& figureText)
{
    return figureText.section(QLatin1Char(' '), -1).toLongLong();
}

// Presses Ctrl+Shift+S on the main window once it is the active window;
// false when it never became active.
bool pressSignalShortcut(MainWindow& root)
{
    root.activateWindow();
    if (!QTest::qWaitFor([&root] { return QApplication::activeWindow() == &root; }))
        return false;
    QTest::keyClick(&root, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    return true;
}

} // namespace

class TestSignalFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWhileStreamingAndRecordingGoesOn();
    void countsStartAgainAtTheNextConnect();
};

void TestSignalFlow::opensWhileStreamingAndRecordingGoesOn()
{
    AppFixture f;
    f.connectCushion();
    std::vector<double> readings;
    for (int i = 0; i < 300; ++i)
        readings.push_back(300000.5 + i);
    QVERIFY(f.send(readings));
    QVERIFY(!signalWindow());

    QVERIFY(pressSignalShortcut(f.root()));
    QTRY_VERIFY(signalWindow());
    const QString statusBefore = f.status();
    QTRY_VERIFY2(number(figure("signal_rate")) > 0, qPrintable(figure("signal_rate")));

    // More readings and a failed line while it is open.
    std::vector<double> more;
    for (int i = 0; i < 500; ++i)
        more.push_back(800000.25 - i);
    QVERIFY(f.send(more));
    QVERIFY(f.sendLines("not a number\r\n"));
    readings.insert(readings.end(), more.begin(), more.end());
    QTRY_COMPARE(figure("signal_since_connect"), QStringLiteral("Readings since Connect: 800"));
    QTRY_COMPARE(figure("signal_failed_lines"), QStringLiteral("Failed lines: 1"));

    // Every reading is in the recording file, in order.
    QTRY_COMPARE(completeRowCount(f.recording()), 800);
    QStringList expected;
    for (const double r : readings)
        expected << QString::fromLatin1(decimalForm(r));
    QCOMPARE(readingColumn(f.recording()), expected);
    // The main window keeps its own texts.
    QVERIFY(!statusBefore.isEmpty());
    QCOMPARE(f.root().connectButton()->text(), QStringLiteral("Disconnect"));

    // The cushion stops; the clock moves on and the window warns.
    QCOMPARE(figure("signal_last_reading"), QStringLiteral("Last reading 0 s ago"));
    f.clock().advance(12);
    QTRY_COMPARE_WITH_TIMEOUT(
        figure("signal_last_reading"), QStringLiteral("No reading for 12 s"), 10000);
    QCOMPARE(figure("signal_rate"), QStringLiteral("Readings per second: 0"));

    // A second press brings the same window back, not a new one.
    SignalWindow* first = signalWindow();
    first->hide();
    QVERIFY(pressSignalShortcut(f.root()));
    QTRY_COMPARE(signalWindow(), first);
}

void TestSignalFlow::countsStartAgainAtTheNextConnect()
{
    AppFixture f;
    f.connectCushion();
    QVERIFY(f.send({1, 2, 3}));
    QTRY_COMPARE(completeRowCount(f.recording()), 3);
    QVERIFY(pressSignalShortcut(f.root()));
    QTRY_COMPARE(figure("signal_since_connect"), QStringLiteral("Readings since Connect: 3"));
    f.pressConnectToggle(); // Disconnect
    f.pressConnectToggle(); // Connect
    QCOMPARE(f.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QTRY_COMPARE(figure("signal_since_connect"), QStringLiteral("Readings since Connect: 0"));
    QVERIFY(f.send({4, 5}));
    QTRY_COMPARE(figure("signal_since_connect"), QStringLiteral("Readings since Connect: 2"));
    QTRY_COMPARE(completeRowCount(f.recording()), 5);
}

QTEST_MAIN(TestSignalFlow)
#include "tst_signalflow.moc"
