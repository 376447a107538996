#pragma once

#include "questionnaire/definition.h"
#include "questionnaire/study.h"

#include <array>

namespace zelto {

// The study that runs without a study file: docs/study-example.json, compiled
// in and checked as a team's file is, once, at its first use.
const Study& builtInStudy();

// The five questionnaires of the built-in study. Each lives for the whole
// run; callers may keep the reference.
namespace catalogue {

const QuestionnaireDefinition& startOfResearch();
const QuestionnaireDefinition& startOfWork();
const QuestionnaireDefinition& afterBreak();
const QuestionnaireDefinition& endOfWork();
const QuestionnaireDefinition& endOfResearch();

// All five in the order of the main window's buttons.
std::array<const QuestionnaireDefinition*, 5> all();

} // namespace catalogue

} // namespace zelto
