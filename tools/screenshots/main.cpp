// Renders the windows of the program in both appearances into PNG files, for
// the documentation: zelto-screenshots <output folder>
#include "app/application.h"
#include "app/interrupt.h"
#include "gui/mainwindow.h"
#include "gui/questionnairewindow.h"
#include "gui/toggleswitch.h"
#include "monitor/monitoringrecord.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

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

} // namespace

int main(int argc, char** argv)
{
    installInterruptHandler();
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(out);

    // The real program, with the ports this computer has.
    Application program(app, {});
    MainWindow& root = program.root();
    root.show();

    // The Break questionnaire as it opens after a detected break whose start
    // is known and whose end the participant types.
    program.record().with(
        [](MonitoringState& s) { s.breakStart = QStringLiteral("2024-03-05_10:02:11"); });
    Questionnaires& questionnaires = program.questionnaires();

    for (const bool dark : {false, true}) {
        root.darkModeSwitch()->setChecked(dark);
        const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
        app.processEvents();
        if (!save(root, out, QStringLiteral("main-window-%1.png").arg(suffix)))
            return 1;
        questionnaires.openBreak();
        app.processEvents();
        if (!save(*questionnaires.popup(), out,
                QStringLiteral("questionnaire-break-%1.png").arg(suffix)))
            return 1;
    }
    return 0;
}
