#pragma once

#include "questionnaire/catalogue.h"

#include <QStringList>

// A questionnaire's slider keys and questions, in order, for comparing.
inline QStringList keysOf(const zelto::QuestionnaireDefinition& d)
{
    QStringList keys;
    for (const auto& q : d.sliderQuestions)
        keys << q.key;
    return keys;
}

inline QStringList questionsOf(const zelto::QuestionnaireDefinition& d)
{
    QStringList questions;
    for (const auto& q : d.sliderQuestions)
        questions << q.question;
    return questions;
}
