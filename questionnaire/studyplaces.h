#pragma once

#include <QString>

// Where a study file is looked for after the working folder, one
// implementation per system: the user's configuration folder, then the
// computer's, for every user.
namespace zelto::studyplaces {

// $XDG_CONFIG_HOME/zelto/study.json (~/.config when that is unset);
// %APPDATA%\zelto\study.json on Windows.
QString userFile();
// /etc/zelto/study.json; %ProgramData%\zelto\study.json on Windows.
QString computerFile();
// The three places as a person reads them, for the command line's help.
QString described();

} // namespace zelto::studyplaces
