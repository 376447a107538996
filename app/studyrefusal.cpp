#include "app/studyrefusal.h"

#include "app/interrupt.h"
#include "app/language.h"
#include "base/diagnostics.h"
#include "gui/studymistaketexts.h"
#include "gui/yesnobox.h"
#include "questionnaire/study.h"
#include "questionnaire/studyfile.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace zelto {

namespace {

// While the platform starts only to show a study file's mistake, and while it
// shows: Qt's own lines stay out of standard error, where the mistake stands
// alone, and a platform that cannot start (no display) ends the program at
// once, with the mistake's status instead of an abort.
void quietPlatformStart(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(StudyMistakeStatus);
    }
}

// The participant's box for a study file's mistake; the interrupt signal closes it too.
void showMistakeBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, YesNoBoxTexts::title(), message, QMessageBox::Ok);
    InterruptWatch interrupt([&box] { box.reject(); });
    box.exec();
}

// The mistake as the checker tells it in the language installed, for the
// box: the file is checked once more. The first telling stands when the
// check finds no mistake now, or one at another place (the file changed).
StudyMistake toldInLanguage(const StudyMistake& mistake, const InterfaceLanguage& language)
{
    if (language.language() == QLatin1String("en"))
        return mistake;
    const StudyLoad again = loadStudyFile(mistake.path);
    if (again.ok() || again.mistake->line != mistake.line
        || again.mistake->column != mistake.column)
        return mistake;
    return *again.mistake;
}

} // namespace

int refuseStudy(int& argc, char** argv, const StudyMistake& mistake,
    const std::function<void(const QString&)>& show)
{
    errorLine(StudyMistakeTexts::englishMessage(mistake));
    const QtMessageHandler previous = qInstallMessageHandler(quietPlatformStart);
    {
        QApplication app(argc, argv);
        // The box in the language the file names, where it names one that is
        // available, the mistake included; standard error keeps the English line.
        QFile file(mistake.path);
        InterfaceLanguage language;
        if (file.open(QIODevice::ReadOnly))
            language.install(app, languageNamedIn(file.read(1 << 20)));
        const QString message = StudyMistakeTexts::message(toldInLanguage(mistake, language));
        if (show)
            show(message);
        else
            showMistakeBox(message);
    }
    qInstallMessageHandler(previous);
    return StudyMistakeStatus;
}

} // namespace zelto
