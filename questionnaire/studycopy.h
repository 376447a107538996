#pragma once

#include "questionnaire/study.h"

#include <QByteArray>
#include <QString>

namespace zelto {

// "study-<first 12 hex digits of the SHA-256 of bytes>.json"
QString studyCopyName(const QByteArray& bytes);

// Keeps the data's provenance: copies a study file's bytes into
// `dataFolder`/studyCopyName(bytes), all or nothing, unless that file exists
// already. Writes nothing for the built-in study. Returns false and sets
// `error` (path and reason) when the copy could not be made; sets `copyPath`
// to the copy's path when there is one.
bool keepStudyCopy(const Study& study, const QString& dataFolder, QString* copyPath = nullptr,
    QString* error = nullptr);

} // namespace zelto
