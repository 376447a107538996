/*
 * Places the possible study files below one root and lists which of them should win. Each row
 * gives the places that hold a file, whether XDG_CONFIG_HOME is set, and the expected winner; the
 * short names are the keys of placesUnder().
 */
#include "studyplacelayout.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace studyplacelayout {

void addOrderRows()
{
    QTest::newRow("working directory first") << QStringList{"cwd", "xdg", "etc"} << true << "cwd";
    QTest::newRow("then XDG_CONFIG_HOME") << QStringList{"xdg", "etc"} << true << "xdg";
    QTest::newRow("then /etc") << QStringList{"etc"} << true << "etc";
    QTest::newRow("~/.config when XDG_CONFIG_HOME is unset")
        << QStringList{"home", "etc"} << false << "home";
    // The config folder holds no file here, yet "etc" wins over "home": setting the variable is
    // enough to rule out ~/.config.
    QTest::newRow("~/.config is not read when XDG_CONFIG_HOME is set")
        << QStringList{"home", "etc"} << true << "etc";
    QTest::newRow("none: the built-in study") << QStringList{} << true << "";
}

QMap<QString, QString> placesUnder(const QString& root)
{
    const QDir dir(root);
    return {
        {"cwd", dir.filePath("work/study.json")},
        {"xdg", dir.filePath("config/zelto/study.json")},
        {"home", dir.filePath("home/.config/zelto/study.json")},
        {"etc", dir.filePath("etc/zelto/study.json")},
    };
}

QList<QPair<QByteArray, QByteArray>> environmentFor(const QString& root, bool userVariableSet)
{
    // An unset variable is passed as an empty value, which the XDG rules treat alike.
    const QDir dir(root);
    return {
        {"HOME", QFile::encodeName(dir.filePath("home"))},
        {"XDG_CONFIG_HOME", userVariableSet ? QFile::encodeName(dir.filePath("config")) : ""},
    };
}

QString computerFileArgument(const QString& root)
{
    return placesUnder(root)["etc"];
}

} // namespace studyplacelayout
