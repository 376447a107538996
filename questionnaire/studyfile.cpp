/*
 * Finds the study to run and loads it. loadStudy takes the first candidate present, loadStudyFile
 * reads its bytes, and readStudy has them checked with the built-in study as base. A candidate
 * that is present but cannot be read ends in a mistake, not in the built-in study.
 */
#include "questionnaire/studyfile.h"

#include "questionnaire/catalogue.h"
#include "questionnaire/studycheck.h"
#include "questionnaire/studyplaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zelto {

StudyLoad readStudy(const QString& path, const QByteArray& bytes)
{
    return checkStudy(path, bytes, &builtInStudy());
}

StudyLoad loadStudyFile(const QString& path)
{
    // Line and column are 0 because these failures concern the whole file, before its content is
    // looked at.
    auto cannot = [&path](const QString& what) {
        StudyLoad load;
        load.mistake = StudyMistake{path, 0, 0, what};
        return load;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return cannot(info.isSymLink()
                ? QCoreApplication::translate("StudyCheck", "it is a link to nothing")
                : QCoreApplication::translate("StudyCheck", "it does not exist"));
    if (info.isDir())
        return cannot(QCoreApplication::translate("StudyCheck", "it is a folder, not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannot(QCoreApplication::translate("StudyCheck", "it cannot be read (%1)")
                          .arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own: after a read error it returns the bytes it got,
    // and without this test a truncated file would be checked as if whole.
    if (file.error() != QFileDevice::NoError)
        return cannot(QCoreApplication::translate("StudyCheck", "it cannot be read (%1)")
                          .arg(file.errorString()));
    return readStudy(path, bytes);
}

QStringList studyFileCandidates(const QString& computerFile)
{
    // Made absolute here, so a later change of working directory does not move this candidate.
    return {QDir::current().absoluteFilePath(QStringLiteral("study.json")), studyplaces::userFile(),
        computerFile.isEmpty() ? studyplaces::computerFile() : computerFile};
}

QString findStudyFile(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.exists() || info.isSymLink())
            return candidate;
    }
    return {};
}

StudyLoad loadStudy(const QStringList& candidates)
{
    const QString path = findStudyFile(candidates);
    if (path.isEmpty()) {
        StudyLoad load;
        load.study = builtInStudy();
        return load;
    }
    return loadStudyFile(path);
}

} // namespace zelto
