/*
 * Stores a loaded study's bytes in the data folder under a name made from their hash, so the same
 * bytes lead to the same path and a repeated call finds the copy already there.
 */
#include "questionnaire/studycopy.h"

#include "base/datafiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zelto {

QString studyCopyName(const QByteArray& bytes)
{
    // The digest is 64 hex digits long; the first 12, or 48 bits, go into the name.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return datafiles::studyCopyName(QString::fromLatin1(digest.left(12)));
}

bool keepStudyCopy(const Study& study, const QString& dataFolder, QString* copyPath, QString* error)
{
    // Success without a copy: `copyPath` keeps whatever the caller had in it.
    if (!study.fromFile())
        return true;
    const QString path = QDir(dataFolder).filePath(studyCopyName(study.fileBytes));
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    };
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one, so isSymLink() is needed to catch that
    // case and refuse it below.
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile())
            return fail(QStringLiteral("something other than a file is in the way"));
        if (copyPath)
            *copyPath = path;
        return true;
    }
    if (!QDir().mkpath(dataFolder))
        return fail(QStringLiteral("cannot create the folder %1").arg(dataFolder));
    // A temporary file beside it, renamed at commit: a crash leaves the whole copy or none.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Returning before commit() leaves `path` untouched, as QSaveFile then discards its temporary
    // file.
    if (file.write(study.fileBytes) != study.fileBytes.size())
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    if (copyPath)
        *copyPath = path;
    return true;
}

} // namespace zelto
