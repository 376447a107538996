#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The places a study file is looked for, as this system has them
// (questionnaire/<system>/studyplaces.cpp), laid out under a temporary
// folder for the test of their order: the working folder, then on POSIX
// $XDG_CONFIG_HOME (~/.config when it is unset) and /etc, on Windows
// %APPDATA% and %ProgramData%.
namespace studyplacelayout {

// Adds the cases of the order to a test's table with the columns `present`
// (QStringList: the places that hold a study file, by short name),
// `userVariableSet` (bool: the variable that names the user's configuration
// folder is set) and `found` (QString: the place read; empty for the
// built-in study).
void addOrderRows();

// Every place under `root` by its short name; "cwd" is the working folder's.
QMap<QString, QString> placesUnder(const QString& root);

// The environment that points the system's places at those under `root`:
// each variable's name and value (empty for one left empty).
QList<QPair<QByteArray, QByteArray>> environmentFor(const QString& root, bool userVariableSet);

// What studyFileCandidates() is given for the computer's place: the one
// under `root` where the system's own cannot be moved (/etc), or nothing
// where the environment names it.
QString computerFileArgument(const QString& root);

} // namespace studyplacelayout
