#pragma once

#include <QDateTime>
#include <QString>

namespace zelto::datafiles {

// The study's data files, each named once: what the program writes under
// DATA/ in its working folder, and what zelto-report reads back. Their
// names and bytes are what the study's analyses rely on.

// The folder, in the program's working folder.
inline const QString Folder = QStringLiteral("DATA");

// The name of a connection's recording file ends so.
inline const QString RecordingSuffix = QStringLiteral("_recording.csv");
// The questionnaire file and the prompt log, by their names in the folder.
inline const QString QuestionnaireName = QStringLiteral("Daily_Questionnaire.csv");
inline const QString PromptLogName = QStringLiteral("Prompts.csv");
// A study file's copy is named "study-<first 12 hex digits of its SHA-256>.json".
inline const QString StudyCopyPrefix = QStringLiteral("study-");
inline const QString StudyCopySuffix = QStringLiteral(".json");
inline QString studyCopyName(const QString& digestStart)
{
    return StudyCopyPrefix + digestStart + StudyCopySuffix;
}

// Paths from the working folder.
inline QString inFolder(const QString& name)
{
    return Folder + u'/' + name;
}
inline const QString QuestionnaireFile = inFolder(QuestionnaireName);
inline const QString PromptLogFile = inFolder(PromptLogName);

// "DATA/<yyyy-MM-dd-HHmm of the connect time>_recording.csv", in local time,
// such as "DATA/2024-03-05-0915_recording.csv": two connections in one
// minute share a file.
inline QString recordingFile(const QDateTime& connectTime)
{
    return inFolder(connectTime.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + RecordingSuffix);
}

} // namespace zelto::datafiles
