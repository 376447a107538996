#include "questionnaire/studyplaces.h"

#include <QDir>

namespace zelto::studyplaces {

QString userFile()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is not a valid config home: it is ignored,
    // as the desktop conventions for these variables say.
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/zelto/study.json");
}

QString computerFile()
{
    return QStringLiteral("/etc/zelto/study.json");
}

QString described()
{
    return QStringLiteral("./study.json, ~/.config/zelto/study.json, /etc/zelto/study.json");
}

} // namespace zelto::studyplaces
