#include "gui/builtinstudytexts.h"

#include <QCoreApplication>

namespace zelto {

namespace {

constexpr const char* Context = "BuiltInStudy";

// The built-in study's texts that the interface's language replaces: the
// buttons' texts, the break question and the reminders' questions, exactly
// as docs/study-example.json gives them (lupdate reads them here). The
// questionnaires' own texts (intro, choice, sliders) stay as the study gives
// them, in every language.
const char* const Translatable[] = {
    QT_TRANSLATE_NOOP("BuiltInStudy", "Start of Research"),
    QT_TRANSLATE_NOOP("BuiltInStudy", "Start of Work"),
    QT_TRANSLATE_NOOP("BuiltInStudy", "Break"),
    QT_TRANSLATE_NOOP("BuiltInStudy", "End of Work"),
    QT_TRANSLATE_NOOP("BuiltInStudy", "End of Research"),
    QT_TRANSLATE_NOOP("BuiltInStudy", "Hi, did you just take a break?"),
    QT_TRANSLATE_NOOP("BuiltInStudy",
        "Goodmorning! Have you already completed today's 'Start of Work' questionnaire?"),
    QT_TRANSLATE_NOOP("BuiltInStudy",
        "Hi! Is your workday almost over and would  \n you like to fill in the 'End of Work' "
        "questionnaire?"),
};

} // namespace

QStringList translatableBuiltInTexts()
{
    QStringList texts;
    for (const char* text : Translatable)
        texts.append(QString::fromUtf8(text));
    return texts;
}

QString shown(const StudyText& text)
{
    // A team's text that is a built-in one byte for byte (copied from the
    // example) reads as the built-in one, so one language is on screen.
    if (!text.builtIn && !translatableBuiltInTexts().contains(text.text))
        return text.text;
    return QCoreApplication::translate(Context, text.text.toUtf8().constData());
}

} // namespace zelto
