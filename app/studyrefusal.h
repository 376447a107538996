#pragma once

#include <QString>

#include <functional>

namespace zelto {

struct StudyMistake;

// The exit status of a start refused for a study file's mistake.
constexpr int StudyMistakeStatus = 2;

// Ends a start whose study file has a mistake, before anything is written
// under DATA/: the mistake in English on standard error, then, once a
// display can be used, to the participant in the language the file names
// (`show`; empty: a message box that the interrupt closes too). Runs before
// the program's QApplication exists and returns StudyMistakeStatus.
int refuseStudy(int& argc, char** argv, const StudyMistake& mistake,
    const std::function<void(const QString&)>& show);

} // namespace zelto
