#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// A recording file read back the way a test checks it: rows of
// `time,reading,label`, each ended by CR LF.

struct RecordingFileRow {
    QByteArray text;          // the row without its line end
    QByteArray ending;        // "\r\n" as written; "\n" or "" mark a row cut short
    bool threeFields = false; // time, reading and label below are empty without it
    QByteArray time, reading, label;
};

// Every row, the last one also when its line feed is missing.
QList<RecordingFileRow> recordingRows(const QByteArray& file);

// Rows that are complete (ended by a line feed).
int completeRowCount(const QByteArray& file);

// One column of every row; "?" stands for a row without three fields, so a
// comparison shows it instead of skipping it.
QStringList readingColumn(const QByteArray& file);
QStringList labelColumn(const QByteArray& file);
// "reading,label" of every row: all but the time, which differs per run.
QStringList readingAndLabelColumns(const QByteArray& file);
