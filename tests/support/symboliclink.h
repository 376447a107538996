#pragma once

#include <QString>

// Makes `link` a symbolic link to `target`, which need not exist, as the
// system's own tools do (ln -s; mklink on Windows). Returns whether it was
// made; when the system does not let this process make one, also says why
// in `notAllowed`.
bool makeSymbolicLink(const QString& target, const QString& link, QString* notAllowed);
