#pragma once

#include "questionnaire/study.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zelto {

// Checks a study file's bytes and fills what it leaves out from the built-in
// study. `path` names the file in a mistake and in the loaded study.
StudyLoad readStudy(const QString& path, const QByteArray& bytes);

// Reads the file at `path` and checks it; a file that cannot be read is a mistake too.
StudyLoad loadStudyFile(const QString& path);

// Where the program looks for a study file, in order: study.json in the
// working directory, the user's (studyplaces::userFile), then `computerFile`
// (studyplaces::computerFile unless a test names another).
QStringList studyFileCandidates(const QString& computerFile = {});

// The first candidate that exists as anything, even a folder or a broken link,
// so that a file put in place is never passed over in silence. Empty when none exists.
QString findStudyFile(const QStringList& candidates);

// The study the program runs: the first study file found, or the built-in
// study when there is none.
StudyLoad loadStudy(const QStringList& candidates = studyFileCandidates());

} // namespace zelto
