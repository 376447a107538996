#include "questionnaire/catalogue.h"

namespace zelto::catalogue {

namespace {

QString commonIntro()
{
    return QStringLiteral("Please, choose the answer which fits you best.\n"
                          " For the slider questions you may choose between 5 options:\n"
                          " Strongly Disagree | Disagree | Undecided | Agree | Strongly Agree");
}

} // namespace

const QuestionnaireDefinition& startOfResearch()
{
    static const QuestionnaireDefinition definition{
        QStringLiteral("SOR"),
        530,
        950,
        commonIntro() + QStringLiteral("\n\n I see myself as someone who..."),
        QString(),
        QStringList(),
        {
            {QStringLiteral("Q_NeurRelRev"), QStringLiteral("Is relaxed / handles stress well:")},
            {QStringLiteral("Q_NeurTense"), QStringLiteral("Can be tense:      ")},
            {QStringLiteral("Q_NeurWorry"), QStringLiteral("Worries a lot:      ")},
            {QStringLiteral("Q_NeurStabRev"),
                QStringLiteral("Is emotionally stable, not easily upset:")},
            {QStringLiteral("Q_NeurMoody"), QStringLiteral("Can be moody:      ")},
            {QStringLiteral("Q_NeurDepr"), QStringLiteral("Is depressed:      ")},
            {QStringLiteral("Q_NeurCalmRev"), QStringLiteral("Remains calm in tense situations:")},
            {QStringLiteral("Q_NeurNerv"), QStringLiteral("Gets nervous easily:      ")},
        },
        false,
    };
    return definition;
}

const QuestionnaireDefinition& startOfWork()
{
    static const QuestionnaireDefinition definition{
        QStringLiteral("SOD"),
        530,
        760,
        commonIntro(),
        QString(),
        QStringList(),
        {
            {QStringLiteral("Q_SleepQ"), QStringLiteral("I slept well last night:")},
            {QStringLiteral("Q_SleepRecovery"),
                QStringLiteral("I regained my energy when I woke up:")},
            {QStringLiteral("Q_SleepTense"),
                QStringLiteral("I feel tense at the start of my workday:")},
            {QStringLiteral("Q_MorningNerv"),
                QStringLiteral("I feel nervous and/or stressed this morning:")},
            {QStringLiteral("Q_MorningControl"),
                QStringLiteral("I feel like i am not on top of things this morning:")},
            {QStringLiteral("Q_MorningMotiv"), QStringLiteral("I feel like starting my workday:")},
        },
        false,
    };
    return definition;
}

const QuestionnaireDefinition& afterBreak()
{
    // Each option is its category word padded to 15 characters, then examples.
    static const QuestionnaireDefinition definition{
        QStringLiteral("Break"),
        530,
        1010,
        commonIntro(),
        QStringLiteral("What type of break did you have?"),
        {
            QStringLiteral("Nutrient       (Coffee/Lunch/Snack)"),
            QStringLiteral("Social         (Non-work conversation)"),
            QStringLiteral("Cognitive      (Puzzle/Newspaper/Game...)"),
            QStringLiteral("Relaxation     (Funny videos/Music/Meditation/...)"),
            QStringLiteral("Physical       (Walking/Gym/Toilet...)"),
        },
        {
            {QStringLiteral("Q_Recovery"), QStringLiteral("I could recover during my break:")},
            {QStringLiteral("Q_Motivation"),
                QStringLiteral("I feel like continuing my work after this break:")},
            {QStringLiteral("Q_Energy"), QStringLiteral("I regained my energy after this break:")},
        },
        true,
    };
    return definition;
}

const QuestionnaireDefinition& endOfWork()
{
    // The type code says "day" (EOD) although the questionnaire is End of Work;
    // analyses of the file expect it so.
    static const QuestionnaireDefinition definition{
        QStringLiteral("EOD"),
        530,
        590,
        commonIntro(),
        QString(),
        QStringList(),
        {
            {QStringLiteral("Q_NeedEnd"), QStringLiteral("I really need to recover:")},
            {QStringLiteral("Q_NervEnd"),
                QStringLiteral("I frequently felt nervous and/or stressed today:")},
            {QStringLiteral("Q_ControlEnd"),
                QStringLiteral("I felt I was on top of things today:")},
            {QStringLiteral("Q_RevTenseEnd"),
                QStringLiteral("I didn't feel tense at the end of my day:")},
        },
        false,
    };
    return definition;
}

const QuestionnaireDefinition& endOfResearch()
{
    static const QuestionnaireDefinition definition{
        QStringLiteral("EOR"),
        530,
        980,
        commonIntro(),
        QStringLiteral("Which option best describes your seating posture:"),
        {
            QStringLiteral("Both legs straight on the groud"),
            QStringLiteral("Legs crossed"),
            QStringLiteral("Legs folded onto the chair"),
            QStringLiteral("Leaning on the edge of your seat"),
        },
        {
            {QStringLiteral("Q_Comfort"),
                QStringLiteral("Sitting on the cushion was comfortable:")},
            {QStringLiteral("Q_Posture"), QStringLiteral("The cushion improved my posture:")},
            {QStringLiteral("Q_Satisfaction"),
                QStringLiteral("I dont want to sit on the cushion anymore:")},
            {QStringLiteral("Q_ShareData"),
                QStringLiteral("I'm comfortable sharing my health data annonymously:")},
            {QStringLiteral("Q_TrustPreventive"),
                QStringLiteral("A health service can analyse my data for preventive care advice:")},
            {QStringLiteral("Q_TrustOcc"),
                QStringLiteral("I trust an occupational health services with my data:")},
        },
        false,
    };
    return definition;
}

std::array<const QuestionnaireDefinition*, 5> all()
{
    return {&startOfResearch(), &startOfWork(), &afterBreak(), &endOfWork(), &endOfResearch()};
}

} // namespace zelto::catalogue
