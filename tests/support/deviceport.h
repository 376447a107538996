#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSerialPort>

// Reading a simulated cushion the way the tool reads the real one.

// A device line: decimal text with CR LF, nothing else.
const QRegularExpression& deviceLinePattern();

// Opens the device as the tool opens the cushion: 115200 8N1, no flow control.
bool openLikeTheTool(QSerialPort& port, const QString& path);

// Reads `count` lines, each with its line end; fewer if the device falls silent.
QList<QByteArray> readLines(QSerialPort& port, int count);
