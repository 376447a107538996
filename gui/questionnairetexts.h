#pragma once

#include <QCoreApplication>
#include <QString>

namespace zelto {

// Every text of the questionnaire window besides its definition's own, in
// English as the participant reads it. Translations look them up in the
// context "QuestionnaireWindow".
struct QuestionnaireTexts {
    static QString title()
    {
        return QCoreApplication::translate("QuestionnaireWindow", "Questionnaire");
    }
    static QString save() { return QCoreApplication::translate("QuestionnaireWindow", "Save"); }
    // The ends of every slider's scale.
    static QString stronglyDisagree()
    {
        return QCoreApplication::translate("QuestionnaireWindow", "Strongly Disagree");
    }
    static QString stronglyAgree()
    {
        return QCoreApplication::translate("QuestionnaireWindow", "Strongly Agree");
    }
    // Above the break-time entries.
    static QString breakStartEntry()
    {
        return QCoreApplication::translate("QuestionnaireWindow",
            "If the time is unknown, please enter the start\n"
            " time of your break below, in the format hh : mm");
    }
    static QString breakEndEntry()
    {
        return QCoreApplication::translate("QuestionnaireWindow",
            "If the time is unknown, please enter the end\n"
            " time of your break below, in the format hh : mm");
    }
    // A break time that is not known, in an entry's placeholder.
    static QString unknownTime()
    {
        return QCoreApplication::translate("QuestionnaireWindow", "unknown");
    }
    // Below the Save button after a save that failed, with the file's reason.
    // A save is one write, so it never leaves some of the answers behind.
    static QString notSaved(const QString& reason)
    {
        return QCoreApplication::translate("QuestionnaireWindow",
            "Your answers were not saved:\n%1\nPlease press Save to try again.")
            .arg(reason);
    }
};

} // namespace zelto
