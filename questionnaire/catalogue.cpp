/*
 * Loads the study built into the program as a Qt resource and hands out its questionnaires by
 * role. The first call of any accessor reads and checks the resource through builtInStudy(); later
 * calls reuse the same Study. A failure at any step ends the program, so callers get references
 * without an error case to handle.
 */
#include "questionnaire/catalogue.h"

#include "questionnaire/studycheck.h"

#include <QFile>

namespace zelto {

namespace {

const QString BuiltInStudyResource = QStringLiteral(":/zelto/study-example.json");

const QuestionnaireDefinition& builtIn(QuestionnaireRole role)
{
    // builtInStudy() ends the program when a role is missing.
    return builtInStudy().questionnaire(role)->definition;
}

} // namespace

const Study& builtInStudy()
{
    // A function-local static is initialised once, even when several threads call first together.
    // The references and pointers handed out below point into this object and stay valid until the
    // program's statics are destroyed.
    static const Study study = [] {
        QFile file(BuiltInStudyResource);
        if (!file.open(QIODevice::ReadOnly))
            qFatal(
                "the built-in study %s is missing from the program", qPrintable(file.fileName()));
        const StudyLoad load = checkStudy(BuiltInStudyResource, file.readAll(), nullptr);
        if (!load.ok())
            qFatal("the built-in study %s has a mistake: %s", qPrintable(file.fileName()),
                qPrintable(load.mistake->placeAndWhat()));
        // builtIn() dereferences the result of questionnaire(role) without a test and relies on
        // this loop having found each role.
        for (QuestionnaireRole role : AllQuestionnaireRoles) {
            if (!load.study.questionnaire(role))
                qFatal("the built-in study lacks %s", qPrintable(roleName(role)));
        }
        return load.study;
    }();
    return study;
}

namespace catalogue {

const QuestionnaireDefinition& startOfResearch()
{
    return builtIn(QuestionnaireRole::StartOfResearch);
}

const QuestionnaireDefinition& startOfWork()
{
    return builtIn(QuestionnaireRole::StartOfWork);
}

const QuestionnaireDefinition& afterBreak()
{
    return builtIn(QuestionnaireRole::Break);
}

const QuestionnaireDefinition& endOfWork()
{
    return builtIn(QuestionnaireRole::EndOfWork);
}

const QuestionnaireDefinition& endOfResearch()
{
    return builtIn(QuestionnaireRole::EndOfResearch);
}

// The pointers are never null and follow the order of a study, from the start of research to its
// end. The array size is part of the type: with fewer entries than the size, the remaining ones
// would be null.
std::array<const QuestionnaireDefinition*, 5> all()
{
    return {&startOfResearch(), &startOfWork(), &afterBreak(), &endOfWork(), &endOfResearch()};
}

} // namespace catalogue

} // namespace zelto
