// Every widget of the main window and of each built-in questionnaire window,
// light and dark: class, object name, geometry, size limits, texts, font and
// colours, and the focus order. The expected dumps are kept in layouts/; a
// change of any position, size or text shows here line by line.
// ZELTO_WRITE_LAYOUTS=1 writes the dumps of the running code there instead.

#include "app/application.h"
#include "base/breaktimes.h"
#include "gui/mainwindow.h"
#include "gui/questionnairewindow.h"
#include "gui/toggleswitch.h"
#include "tools/sim/oneport.h"

#include "questionnairefixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace zelto;

namespace {

// The backslash is replaced first; done later, it would double the backslashes added for line
// breaks and quotes. A line break becomes \n in the text, so a widget always stays on one line of
// the dump.
QString quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Written as 120x30. A widget without a maximum of its own shows Qt's default limit,
// 16777215x16777215.
QString sizeText(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// One widget as one line. The position is relative to the parent, so moving a container changes
// its own line and not those of its children. The order and wording of the parts are the format of
// the kept dumps: any change here means writing them all again.
QString widgetLine(const QWidget* w)
{
    const QRect g = w->geometry();
    QStringList parts{QString::fromLatin1(w->metaObject()->className()), quoted(w->objectName()),
        QStringLiteral("%1,%2 %3").arg(g.x()).arg(g.y()).arg(sizeText(g.size())),
        QStringLiteral("min %1 max %2").arg(sizeText(w->minimumSize()), sizeText(w->maximumSize())),
        w->isVisibleTo(w->window()) ? QStringLiteral("shown") : QStringLiteral("hidden"),
        w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")};
    if (const auto* label = qobject_cast<const QLabel*>(w))
        parts << QStringLiteral("text") << quoted(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        parts << QStringLiteral("text") << quoted(button->text());
    if (const auto* entry = qobject_cast<const QLineEdit*>(w)) {
        parts << QStringLiteral("text") << quoted(entry->text()) << QStringLiteral("placeholder")
              << quoted(entry->placeholderText());
    }
    if (w->isWindow())
        parts << QStringLiteral("title") << quoted(w->windowTitle());
    if (!w->accessibleName().isEmpty())
        parts << QStringLiteral("accessible") << quoted(w->accessibleName());
    const QFont f = w->font();
    // Qt gives -1 for the size unit a font was not set in, so a font set to 13 pixels reads "13px
    // -1pt".
    parts << QStringLiteral("font %1 %2px %3pt w%4")
                 .arg(quoted(f.families().join(QLatin1Char('|'))))
                 .arg(f.pixelSize())
                 .arg(f.pointSizeF())
                 .arg(f.weight());
    // The first two colours come from the roles this widget draws with, the other two are Base and
    // Button for all widgets. palette() follows the widget's state, so a disabled widget shows its
    // disabled colours.
    const QPalette p = w->palette();
    parts << QStringLiteral("colours %1 %2 %3 %4")
                 .arg(p.color(w->backgroundRole()).name(), p.color(w->foregroundRole()).name(),
                     p.color(QPalette::Base).name(), p.color(QPalette::Button).name());
    return parts.join(QLatin1Char(' '));
}

// Siblings in reading order, so the dump does not depend on the order in
// which the code creates them.
QList<QWidget*> childWidgets(const QWidget* w)
{
    QList<QWidget*> children;
    // The children of a widget also include layouts and other objects that are no widgets; the
    // cast drops them. Child windows are left out because they are not laid out inside this one.
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow())
            children.append(child);
    }
    // By top edge, then left edge, then name. A single pixel decides: a widget at x 200, y 10
    // comes before one at x 5, y 11. Widgets equal in all three keep the order of their creation.
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        const QRect ga = a->geometry();
        const QRect gb = b->geometry();
        if (ga.y() != gb.y())
            return ga.y() < gb.y();
        if (ga.x() != gb.x())
            return ga.x() < gb.x();
        return a->objectName() < b->objectName();
    });
    return children;
}

// A parent comes before its children, and each level is indented by two more spaces, so a
// grandchild of the window starts after four.
void dumpTree(const QWidget* w, int depth, QStringList& lines)
{
    lines << QString(depth * 2, QLatin1Char(' ')) + widgetLine(w);
    for (const QWidget* child : childWidgets(w))
        dumpTree(child, depth + 1, lines);
}

QString describe(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
        + quoted(w->objectName());
}

// The widgets Tab reaches, in order, from the window on.
QStringList focusOrder(QWidget* window)
{
    // The focus chain is a ring through the window's widgets, so the walk ends when it is back at
    // the window. The limit of 500 entries keeps a dump from growing without end.
    QStringList order;
    QWidget* w = window->nextInFocusChain();
    while (w && w != window && order.size() < 500) {
        // Strong and wheel focus contain the Tab bit, click focus does not. Only the policy is
        // tested, so hidden or disabled widgets are listed too.
        if (w->focusPolicy() & Qt::TabFocus)
            order << QStringLiteral("focus ") + describe(w);
        w = w->nextInFocusChain();
    }
    return order;
}

// The widget tree first, then the focus lines. The line break at the end gives an empty last piece
// when the dump is split, the same in the kept file and in the new dump.
QByteArray dump(QWidget* window)
{
    QStringList lines;
    dumpTree(window, 0, lines);
    lines << focusOrder(window);
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

} // namespace

// All tests share one Application, so the look and the break start set by one row are still there
// for the next. Each test therefore sets what it depends on before it dumps.
class TestLayoutDump : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void mainWindow_data();
    void mainWindow();
    void questionnaireWindow_data();
    void questionnaireWindow();

private:
    void compareWithKept(const QString& name, const QByteArray& actual);
    std::unique_ptr<Application> m_app;
};

void TestLayoutDump::initTestCase()
{
    // The dumps hold the pixel widths of texts, from the same font files
    // everywhere. Debian's fontconfig asks for slight hinting, which keeps
    // the fonts' own advances; Qt's FreeType without fontconfig (the
    // offscreen platform on Windows) hints fully and rounds every glyph's
    // advance, a few pixels more per line. Slight hinting, asked for here,
    // gives every system the widths of the dumps.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // Set before the Application is made, so its widgets are laid out with this font from the
    // start.
    QApplication::setFont(font);
    AppOptions options;
    options.ports = std::make_shared<OnePort>(QStringLiteral("/nonexistent/cushion"));
    m_app = std::make_unique<Application>(*qApp, options);
    m_app->root().show();
    // Sizes are settled only once the window has really been shown; a dump taken earlier could
    // hold geometry from before the layout ran.
    QVERIFY(QTest::qWaitForWindowExposed(&m_app->root()));
    // One entry in the port list, so its column is in the dump too.
    m_app->root().refreshButton()->click();
    QCoreApplication::processEvents();
}

void TestLayoutDump::cleanupTestCase()
{
    // The widgets go here, while the QApplication they need still exists.
    m_app.reset();
}

// A failed check returns from this function only, not from the test that called it. In
// questionnaireWindow() the lines after the call still run, so a mismatch does not leave its
// window open for the next row.
void TestLayoutDump::compareWithKept(const QString& name, const QByteArray& actual)
{
    const QString path = QStringLiteral(ZELTO_LAYOUTS_DIR "/") + name + QStringLiteral(".txt");
    // In this mode nothing is compared: the kept file is replaced and the row passes if the file
    // can be opened.
    if (qEnvironmentVariableIntValue("ZELTO_WRITE_LAYOUTS") == 1) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual);
        return;
    }
    QFile kept(path);
    QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(path));
    // Read as raw bytes, so a kept file with \r\n line ends would differ from its first line on.
    const QList<QByteArray> expected = kept.readAll().split('\n');
    const QList<QByteArray> got = actual.split('\n');
    // Lines are compared before their number, so an added widget is reported at the line where it
    // appears and not merely as a different count. The count afterwards catches lines added or
    // missing at the very end.
    for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i)
        QCOMPARE(got.at(i), expected.at(i));
    QCOMPARE(got.size(), expected.size());
}

void TestLayoutDump::mainWindow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestLayoutDump::mainWindow()
{
    QFETCH(bool, dark);
    MainWindow& root = m_app->root();
    // Set in both rows, light too, since the switch keeps its last state. The events are processed
    // so that pending changes of style and layout are done before the dump.
    root.darkModeSwitch()->setChecked(dark);
    QCoreApplication::processEvents();
    compareWithKept(QStringLiteral("main-") + QLatin1String(dark ? "dark" : "light"), dump(&root));
}

void TestLayoutDump::questionnaireWindow_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("name");
    const QString unknown = QStringLiteral("unknown");
    const QString known = QStringLiteral("2024-05-14_10:02:11");
    // Six windows in two looks give twelve rows. The name column is the name of the kept file
    // without its ending, such as break-startknown-dark, so it must differ in every row. The break
    // window appears twice because it is dumped with and without a known start.
    for (const bool dark : {false, true}) {
        const QString look = QLatin1String(dark ? "-dark" : "-light");
        QTest::addRow("start of research%s", qPrintable(look))
            << QuestionnaireRole::StartOfResearch << dark << unknown
            << QStringLiteral("startofresearch") + look;
        QTest::addRow("start of work%s", qPrintable(look))
            << QuestionnaireRole::StartOfWork << dark << unknown
            << QStringLiteral("startofwork") + look;
        QTest::addRow("break, times unknown%s", qPrintable(look))
            << QuestionnaireRole::Break << dark << unknown << QStringLiteral("break") + look;
        QTest::addRow("break, start known%s", qPrintable(look))
            << QuestionnaireRole::Break << dark << known
            << QStringLiteral("break-startknown") + look;
        QTest::addRow("end of work%s", qPrintable(look))
            << QuestionnaireRole::EndOfWork << dark << unknown
            << QStringLiteral("endofwork") + look;
        QTest::addRow("end of research%s", qPrintable(look))
            << QuestionnaireRole::EndOfResearch << dark << unknown
            << QStringLiteral("endofresearch") + look;
    }
}

void TestLayoutDump::questionnaireWindow()
{
    QFETCH(Opener, opener);
    QFETCH(bool, dark);
    QFETCH(QString, start);
    QFETCH(QString, name);
    m_app->root().darkModeSwitch()->setChecked(dark);
    // Recorded before the window opens, so the window finds the known or unknown start when it is
    // made.
    m_app->breakTimes().recordStart(start);
    QuestionnairePopup* window = openShown(m_app->questionnaires(), opener);
    QVERIFY(window);
    compareWithKept(name, dump(window));
    window->close();
    // The break times belong to the shared Application, so the known start is taken back before
    // anything else uses them.
    m_app->breakTimes().recordStart(BreakTimes::unknownText());
}

// Widgets need a full QApplication, which this main creates before initTestCase() uses qApp.
QTEST_MAIN(TestLayoutDump)
#include "tst_layoutdump.moc"
