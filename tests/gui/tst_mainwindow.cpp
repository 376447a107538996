/*
 * Checks how the main window looks and what it says, by building the real widgets and reading
 * their properties and painted pixels. Most tests construct an Application on qApp, show its root
 * window and wait for exposure before measuring; one pairs an Appearance with a bare MainWindow so
 * that it can choose the system setting itself. Each data row runs with objects of its own, but
 * qApp and its palette are shared by the whole run. The status text test needs no window and
 * compares strings only.
 */
#include "app/application.h"
#include "gui/appearance.h"
#include "gui/mainwindow.h"
#include "gui/mainwindowtexts.h"
#include "gui/portpanel.h"
#include "gui/toggleswitch.h"
#include "gui/x11colors.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zelto;

namespace {

// The colour the participant sees a little inside the left edge of `w`.
QColor fillOf(QWidget* w)
{
    // The whole window is grabbed, not w alone, so the pixel includes what parents paint beneath w
    // or siblings paint over it.
    QWidget* top = w->window();
    const QImage image = top->grab().toImage();
    // Half the height keeps the sample away from the corners. The point is in logical window
    // coordinates and indexes the image directly, so the two agree at a device pixel ratio of 1.
    const QPoint p = w->mapTo(top, QPoint(4, w->height() / 2));
    return image.pixelColor(p);
}

} // namespace

// QTEST_MAIN runs the private slots in declaration order. A slot ending in _data is no test
// itself: it fills the table for the slot of the same name without the suffix, so both must be
// renamed together.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStateAsTheParticipantSeesIt();
    void coloursPerAppearance_data();
    void coloursPerAppearance();
    void switchGivesLightThenDarkWhateverTheSystem_data();
    void switchGivesLightThenDarkWhateverTheSystem();
    void enlargingGivesTheExtraSpaceToTheRightPanel();
    void statusTexts_data();
    void statusTexts();
};

void TestMainWindow::firstStateAsTheParticipantSeesIt()
{
    Application app(*qApp, {});
    MainWindow& root = app.root();
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));

    QCOMPARE(root.windowTitle(), QStringLiteral("ZELTO - Research Tool"));
    QCOMPARE(root.size(), QSize(780, 400));
    QCOMPARE(root.statusLabel()->text(), QStringLiteral("Awaiting connection..."));
    QCOMPARE(root.connectButton()->text(), QStringLiteral("Connect"));
    // With "None" selected in the port list there is nothing to connect to, so the button starts
    // greyed.
    QVERIFY(!root.connectButton()->isEnabled());
    QVERIFY(root.refreshButton()->isEnabled());
    QVERIFY(root.darkModeSwitch()->isChecked());
    QCOMPARE(root.darkModeSwitch()->text(), QStringLiteral("Dark Mode"));
    QVERIFY(app.appearance().isDark());

    auto* progress = root.findChild<QProgressBar*>(QStringLiteral("progressbar"));
    // findChild gives null when no child has this object name; QVERIFY then leaves the test before
    // the pointer is used.
    QVERIFY(progress);
    QCOMPARE(progress->value(), progress->maximum());
    QCOMPARE(progress->orientation(), Qt::Horizontal);

    const QStringList titles{QStringLiteral("Start of Research"), QStringLiteral("Start of Work"),
        QStringLiteral("Break"), QStringLiteral("End of Work"), QStringLiteral("End of Research")};
    const QList<QPushButton*> buttons{root.startOfResearchButton(), root.startOfWorkButton(),
        root.breakButton(), root.endOfWorkButton(), root.endOfResearchButton()};
    // Starting at -1 lets a first button at y = 0 pass. Positions are mapped to the window, so
    // they stay comparable even if the buttons have different parents.
    int previousY = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->text(), titles[i]);
        QCOMPARE(buttons[i]->accessibleName(), titles[i]);
        QVERIFY(buttons[i]->isEnabled());
        QCOMPARE(buttons[i]->height(), 25);
        QVERIFY(buttons[i]->mapTo(&root, QPoint()).y() > previousY); // top to bottom
        previousY = buttons[i]->mapTo(&root, QPoint()).y();
    }
    // Object names are matched exactly, so "port_lable" must keep this spelling. Finding both
    // labels here also guards the dereferences below.
    for (const char* name : {"label_1", "port_lable"})
        QVERIFY(root.findChild<QLabel*>(QLatin1String(name)));
    QCOMPARE(
        root.findChild<QLabel*>(QStringLiteral("label_1"))->text(), QStringLiteral("Controls"));
    QCOMPARE(root.findChild<QLabel*>(QStringLiteral("port_lable"))->text(),
        QStringLiteral("Available Ports(s):"));
    // The casts give the braced list a single element type, which cannot be deduced from differing
    // pointer types.
    for (QWidget* w :
        {static_cast<QWidget*>(root.connectButton()), static_cast<QWidget*>(root.refreshButton()),
            static_cast<QWidget*>(root.darkModeSwitch())})
        QVERIFY(!w->accessibleName().isEmpty());
    // A child of a hidden window is never visible, so this check means something only because the
    // window has been shown.
    QVERIFY(!root.warningLine()->isVisible());

    // The port list starts with "None", selected.
    const QList<QRadioButton*>& entries = app.portPanel().entries();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.first()->text(), QStringLiteral("None"));
    QVERIFY(entries.first()->isChecked());
    QVERIFY(entries.first()->isEnabled());
}

void TestMainWindow::coloursPerAppearance_data()
{
    // The column order must match the order of the values in each row, and the names and types
    // must match the QFETCH calls.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("greyedConnect");
    QTest::addColumn<QString>("statusFill");
    QTest::newRow("light appearance") << false << "gray75"
                                      << "white";
    QTest::newRow("dark appearance") << true << "gray30"
                                     << "gray38";
}

void TestMainWindow::coloursPerAppearance()
{
    QFETCH(bool, dark);
    QFETCH(QString, greyedConnect);
    QFETCH(QString, statusFill);

    Application app(*qApp, {});
    MainWindow& root = app.root();
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // The switch starts on, so the dark row changes nothing here and tests the starting look,
    // while the light row really toggles.
    root.darkModeSwitch()->setChecked(dark);
    QCOMPARE(app.appearance().isDark(), dark);

    QCOMPARE(fillOf(root.connectButton()), x11Color(greyedConnect.toLatin1().constData()));
    QCOMPARE(fillOf(root.statusLabel()), x11Color(statusFill.toLatin1().constData()));

    root.showConnected(true);
    QCOMPARE(root.connectButton()->text(), QStringLiteral("Disconnect"));
    // Enabled explicitly: no port was chosen, and the fill wanted here is that of an enabled
    // button.
    root.connectButton()->setEnabled(true);
    QCOMPARE(fillOf(root.connectButton()), x11Color("OrangeRed"));
    root.showConnected(false);
    const QColor theme = fillOf(root.connectButton());
    QVERIFY(theme != x11Color("OrangeRed"));
    QCOMPARE(theme, fillOf(root.refreshButton())); // both take the theme colour
    // The exact shade is left open: red 30 with blue 91 passes, with blue 90 it fails, and so does
    // a grey.
    QVERIFY(theme.blue() > theme.red() + 60);      // the blue theme
}

void TestMainWindow::switchGivesLightThenDarkWhateverTheSystem_data()
{
    QTest::addColumn<bool>("systemIsDark");
    QTest::newRow("system light") << false;
    QTest::newRow("system dark") << true;
}

void TestMainWindow::switchGivesLightThenDarkWhateverTheSystem()
{
    QFETCH(bool, systemIsDark);
    Appearance appearance(*qApp, systemIsDark);
    QCOMPARE(appearance.isDark(), systemIsDark); // "System" follows the system at first
    MainWindow root;
    root.layOut();
    // Following the switch takes over its current state at once, so in the "system light" row
    // isDark() turns from false to true without a click.
    appearance.follow(root.darkModeSwitch());
    QVERIFY(appearance.isDark()); // the switch starts on
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));

    QTest::mouseClick(root.darkModeSwitch(), Qt::LeftButton);
    QVERIFY(!root.darkModeSwitch()->isChecked());
    QVERIFY(!appearance.isDark());
    QVERIFY(qApp->palette().color(QPalette::Window).lightness() > 128);
    // The palette and the painted panel are checked separately, as a panel still drawn in the old
    // colours would pass the palette check alone.
    QVERIFY(fillOf(root.leftPanel()).lightness() > 128);

    QTest::mouseClick(root.darkModeSwitch(), Qt::LeftButton);
    QVERIFY(root.darkModeSwitch()->isChecked());
    QVERIFY(appearance.isDark());
    QVERIFY(qApp->palette().color(QPalette::Window).lightness() < 128);
    QVERIFY(fillOf(root.leftPanel()).lightness() < 128);
}

void TestMainWindow::enlargingGivesTheExtraSpaceToTheRightPanel()
{
    Application app(*qApp, {});
    MainWindow& root = app.root();
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    const QSize statusBefore = root.statusLabel()->size();
    const QSize buttonBefore = root.startOfResearchButton()->size();
    // Distance from the buttons' left edge to the window's right edge. If it were 180 at width 780
    // (x = 600), x would have to be 1020 at width 1200.
    const int rightOfButtonsBefore
        = root.width() - root.startOfResearchButton()->mapTo(&root, QPoint()).x();

    root.resize(1200, 700);
    // A window system may apply a resize later, so the size is polled while events are processed.
    QTRY_COMPARE(root.size(), QSize(1200, 700));
    // The window gains 420 pixels in width and the label must get more than 300 of them. Waiting
    // for this also lets the layout settle before the plain comparisons below.
    QTRY_VERIFY(root.statusLabel()->width() > statusBefore.width() + 300);

    QCOMPARE(root.leftPanel()->width(), 180);
    QCOMPARE(root.leftPanel()->height(), 700);
    QCOMPARE(root.statusLabel()->height(), 100);
    QCOMPARE(root.startOfResearchButton()->size(), buttonBefore);
    // The buttons stay in the right-hand column, right of the status label.
    QCOMPARE(root.width() - root.startOfResearchButton()->mapTo(&root, QPoint()).x(),
        rightOfButtonsBefore);
    // The mapped point lies one past the label's last pixel column, so the strict comparison
    // demands a gap of at least one pixel.
    QVERIFY(root.startOfResearchButton()->mapTo(&root, QPoint()).x()
        > root.statusLabel()->mapTo(&root, QPoint(root.statusLabel()->width(), 0)).x());
}

void TestMainWindow::statusTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not allowed says what to do")
        << MainWindowTexts::notAllowed(QStringLiteral("ttyUSB0"))
        << "Not allowed to use ttyUSB0: join the group dialout, then log in again";
    QTest::newRow("could not connect gives port and reason")
        << MainWindowTexts::couldNotConnect(QStringLiteral("ttyS0"), QStringLiteral("No such file"))
        << "Could not connect to ttyS0: No such file";
    QTest::newRow("a line that cannot be used")
        << MainWindowTexts::lineFailure() << "No output, try a different port..";
    RecordingTrouble writing;
    writing.writeError = QStringLiteral("DATA/rec.csv: disk full");
    QTest::newRow("recording trouble: writing fails")
        << MainWindowTexts::recordingTrouble(writing)
        << "Recording trouble: DATA/rec.csv: disk full. Readings still held are written as "
           "soon as saving works again.";
    // Only the file error is set; the default stage gives the "on closing" wording.
    RecordingTrouble closing;
    closing.fileError = QStringLiteral("DATA/rec.csv: I/O error");
    QTest::newRow("recording trouble: closing after the write")
        << MainWindowTexts::recordingTrouble(closing)
        << "Recording trouble: DATA/rec.csv: I/O error (reported on closing the file after "
           "writing; its last rows may not be on the disk). Readings still held are written as "
           "soon as saving works again.";
    // Copies the file error, then changes its stage, which swaps the wording in brackets. The
    // parts come out as write error, file error, dropped readings, although the file error was set
    // first here.
    RecordingTrouble everything = closing;
    everything.fileErrorReported = RecordingTrouble::Reported::OnSyncing;
    everything.writeError = writing.writeError;
    everything.droppedReadings = 12;
    QTest::newRow("recording trouble: all at once, in order")
        << MainWindowTexts::recordingTrouble(everything)
        << "Recording trouble: DATA/rec.csv: disk full; DATA/rec.csv: I/O error (reported on "
           "putting the file on the disk); 12 readings dropped: too many were waiting to be "
           "written. Readings still held are written as soon as saving works again.";
    QTest::newRow("disconnect") << MainWindowTexts::disconnect() << "Disconnect";
    QTest::newRow("awaiting connection")
        << MainWindowTexts::awaitingConnection() << "Awaiting connection...";
}

void TestMainWindow::statusTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Supplies main() with the application object behind qApp. The .moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
