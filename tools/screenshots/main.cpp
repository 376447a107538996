// Renders the windows of the program in both appearances into PNG files, for
// the documentation: zelto-screenshots <output folder>
#include "app/appearance.h"
#include "app/mainwindow.h"
#include "app/toggleswitch.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace zelto;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QDir().mkpath(out);

    Appearance appearance(app);
    MainWindow root(appearance);
    root.layOut();
    root.show();
    for (const bool dark : {false, true}) {
        root.switch_2()->setChecked(dark);
        app.processEvents();
        const QString file = QDir(out).filePath(dark ? QStringLiteral("main-window-dark.png")
                                                      : QStringLiteral("main-window-light.png"));
        if (!root.grab().save(file)) {
            QTextStream(stderr) << "cannot write " << file << "\n";
            return 1;
        }
        QTextStream(stdout) << file << "\n";
    }
    return 0;
}
