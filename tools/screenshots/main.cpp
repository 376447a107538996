// Renders the windows of the program in both appearances into PNG files, for
// the documentation: zelto-screenshots <output folder>
//
// Then, in the light appearance, the main window, the Break questionnaire and
// a yes/no box in each translated language, each chosen as a research team
// does: by a study file whose "language" names it (main-window-nl.png, ...).
//
// On a screen that holds the Break questionnaire at its full size the window
// is shown as it opens. On a smaller one the picture is the whole screen,
// named by its size, with the main window and the questionnaire where they
// opened and the questionnaire scrolled to its end.
#include "app/application.h"
#include "app/interrupt.h"
#include "base/clock.h"
#include "base/prompt.h"
#include "gui/builtinstudytexts.h"
#include "gui/mainwindow.h"
#include "gui/questionnairewindow.h"
#include "gui/signalwindow.h"
#include "gui/toggleswitch.h"
#include "monitor/classifier.h"
#include "monitor/monitoringrecord.h"
#include "monitor/signalbuffer.h"
#include "questionnaire/catalogue.h"
#include "questionnaire/study.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

using namespace zelto;

namespace {

bool save(QWidget& w, const QString& folder, const QString& name)
{
    const QString file = QDir(folder).filePath(name);
    if (!w.grab().save(file)) {
        QTextStream(stderr) << "cannot write " << file << "\n";
        return false;
    }
    QTextStream(stdout) << file << "\n";
    return true;
}

// The screen's free area as the participant sees it: the windows at their
// places (frames left out) on a plain background.
bool saveScreen(const QList<QWidget*>& windows, const QString& folder, const QString& name)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor(0x3c, 0x4a, 0x5c));
    QPainter painter(&image);
    for (QWidget* w : windows)
        painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    painter.end();
    const QString file = QDir(folder).filePath(name);
    if (!image.save(file)) {
        QTextStream(stderr) << "cannot write " << file << "\n";
        return false;
    }
    QTextStream(stdout) << file << "\n";
    return true;
}

// Two minutes of a cushion at the cable's rate through the real classifier:
// sitting, a stand, sitting again, with a little noise and one loose-cable
// spike, the last line a moment ago.
void feedTwoMinutes(SignalBuffer& buffer, double now)
{
    MonitoringState state;
    const int readings = 1440 * 120;
    for (int i = 0; i < readings; ++i) {
        const double t = i / 1440.0;
        const bool standing = t >= 35 && t < 80;
        double x
            = (standing ? 800000 : 300000) + 9000 * std::sin(i * 0.013) + 4000 * std::sin(i * 1.7);
        if (i == 1440 * 100)
            x = 1150000;
        const bool end = classifyReading(state, x).has_value();
        buffer.add(x, now - 120 + t, end ? &state : nullptr);
    }
}

// A clock that stands at the moment the picture shows.
class StillClock final : public Clock {
public:
    StillClock()
        : m_now(QDateTime::currentDateTime())
    {
    }
    QDateTime now() const override { return m_now; }
    double epochSeconds() const override { return double(m_now.toMSecsSinceEpoch()) / 1000.0; }

private:
    QDateTime m_now;
};

// The windows in `language`: the program started in a folder whose study
// file names the language, as a participant's program starts.
bool saveLanguage(QApplication& app, const QString& language, const QString& folder)
{
    QTemporaryDir study;
    QFile file(study.filePath(QStringLiteral("study.json")));
    if (!study.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(QStringLiteral("{ \"language\": \"%1\" }\n").arg(language).toUtf8()) < 0) {
        QTextStream(stderr) << "cannot write a study file in " << study.path() << "\n";
        return false;
    }
    file.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(study.path());
    Application program(app, {});
    MainWindow& root = program.root();
    root.darkModeSwitch()->setChecked(false);
    root.show();
    program.breakTimes().recordStart(QStringLiteral("2024-03-05_10:02:11"));
    app.processEvents();
    bool ok = save(root, folder, QStringLiteral("main-window-%1.png").arg(language));
    program.questionnaires().open(QuestionnaireRole::Break);
    app.processEvents();
    if (QuestionnairePopup* popup = program.questionnaires().popup()) {
        ok = ok && save(*popup, folder, QStringLiteral("questionnaire-break-%1.png").arg(language));
        popup->close();
    }
    // The question after a detected break.
    program.prompter().put(shown(builtInStudy().breakQuestion), true, [] {});
    for (int i = 0; i < 10; ++i)
        app.processEvents();
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            box = b;
    }
    if (!box) {
        QTextStream(stderr) << "the yes/no box did not open\n";
        ok = false;
    } else {
        ok = ok && save(*box, folder, QStringLiteral("yes-no-box-%1.png").arg(language));
    }
    program.close();
    QDir::setCurrent(before);
    return ok;
}

// The English windows in both appearances.
bool saveEnglish(QApplication& app, const QString& out)
{
    // The real program, with the ports this computer has.
    Application program(app, {});
    MainWindow& root = program.root();
    root.show();

    // The Break questionnaire as it opens after a detected break whose start
    // is known and whose end the participant types.
    program.breakTimes().recordStart(QStringLiteral("2024-03-05_10:02:11"));
    Questionnaires& questionnaires = program.questionnaires();

    // The signal window (Ctrl+Shift+S) after two minutes of a cushion.
    const StillClock clock;
    SignalBuffer signal;
    signal.markConnect();
    feedTwoMinutes(signal, clock.epochSeconds());
    SignalWindow signalWindow(signal, clock, &root, &root);

    for (const bool dark : {false, true}) {
        root.darkModeSwitch()->setChecked(dark);
        const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
        app.processEvents();
        if (!save(root, out, QStringLiteral("main-window-%1.png").arg(suffix)))
            return false;
        signalWindow.show();
        signalWindow.refresh();
        app.processEvents();
        if (!save(signalWindow, out, QStringLiteral("signal-window-%1.png").arg(suffix)))
            return false;
        signalWindow.hide();
        questionnaires.open(QuestionnaireRole::Break);
        app.processEvents();
        QuestionnairePopup* popup = questionnaires.popup();
        const QuestionnaireDefinition& definition = catalogue::afterBreak();
        if (popup->height() < definition.height) {
            QScrollBar* bar
                = popup->findChild<QScrollArea*>(QStringLiteral("canvas"))->verticalScrollBar();
            bar->setValue(bar->maximum());
            app.processEvents();
            const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
            if (!saveScreen({&root, popup}, out,
                    QStringLiteral("questionnaire-break-%1x%2-%3.png")
                        .arg(area.width())
                        .arg(area.height())
                        .arg(suffix)))
                return false;
        } else if (!save(*popup, out, QStringLiteral("questionnaire-break-%1.png").arg(suffix))) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    installInterruptHandler();
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(out);
    if (!saveEnglish(app, out))
        return 1;
    for (const QString& language : languagesAvailable()) {
        if (language != QLatin1String("en")
            && !saveLanguage(app, language, QDir(out).absolutePath()))
            return 1;
    }
    return 0;
}
