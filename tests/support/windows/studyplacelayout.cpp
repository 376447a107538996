/*
 * Supplies a test with the places where a study file may lie on Windows. Rows name the places that
 * hold a file and the one that should win, and the other functions turn a root folder into file
 * paths and environment values. The row keys match those of placesUnder, apart from the empty key
 * for the built-in study, which has no path there.
 */
#include "studyplacelayout.h"

#include <QDir>
#include <QTest>

namespace studyplacelayout {

void addOrderRows()
{
    QTest::newRow("working folder first")
        << QStringList{"cwd", "appdata", "programdata"} << true << "cwd";
    QTest::newRow("then %APPDATA%") << QStringList{"appdata", "programdata"} << true << "appdata";
    QTest::newRow("then %ProgramData%") << QStringList{"programdata"} << true << "programdata";
    QTest::newRow("none: the built-in study") << QStringList{} << true << "";
}

QMap<QString, QString> placesUnder(const QString& root)
{
    const QDir dir(root);
    return {
        {"cwd", dir.filePath("work/study.json")},
        {"appdata", dir.filePath("appdata/zelto/study.json")},
        {"programdata", dir.filePath("programdata/zelto/study.json")},
    };
}

// Without the user's variable, APPDATA is still listed, with an empty value.
QList<QPair<QByteArray, QByteArray>> environmentFor(const QString& root, bool userVariableSet)
{
    // As the session sets them: native paths.
    const QDir dir(root);
    return {
        {"APPDATA",
            userVariableSet ? QDir::toNativeSeparators(dir.filePath("appdata")).toLocal8Bit() : ""},
        {"ProgramData", QDir::toNativeSeparators(dir.filePath("programdata")).toLocal8Bit()},
    };
}

QString computerFileArgument(const QString&)
{
    return {};
}

} // namespace studyplacelayout
