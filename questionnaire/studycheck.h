#pragma once

#include "questionnaire/study.h"

#include <QByteArray>
#include <QString>

namespace zelto {

// Checks a study file's bytes. Every mistake is found, and the one a person
// meets first in the file is told, with its line and column. What the file
// leaves out comes from `base`, and the loaded study names `path` and keeps
// the bytes; `base` is null only while the built-in study itself is read
// (its window sizes are then the built-in ones and its texts count as built in).
StudyLoad checkStudy(const QString& path, const QByteArray& bytes, const Study* base);

} // namespace zelto
