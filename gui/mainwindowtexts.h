#pragma once

#include "monitor/monitoringrecord.h"
#include "monitor/recordingtrouble.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace zelto {

// The main window's texts that change while it runs, in English as the
// participant reads them; its fixed texts are in mainwindow.ui. Both share the
// translation context "MainWindow".
struct MainWindowTexts {
    static constexpr const char* StudyCopyFailed
        = QT_TRANSLATE_NOOP("MainWindow", "The study file could not be copied into DATA/: %1");

    // The status label's text for a behaviour label. The recording rows keep
    // behaviourText(): the data stay English.
    static QString behaviour(Behaviour label)
    {
        switch (label) {
        case Behaviour::None:
            return QString();
        case Behaviour::Recording:
            return QCoreApplication::translate("MainWindow", "Recording...");
        case Behaviour::Sitting:
            return QCoreApplication::translate("MainWindow", "sitting");
        case Behaviour::Standing:
            return QCoreApplication::translate("MainWindow", "standing");
        case Behaviour::Break:
            return QCoreApplication::translate("MainWindow", "break");
        }
        return QString();
    }
    static QString awaitingConnection()
    {
        return QCoreApplication::translate("MainWindow", "Awaiting connection...");
    }
    static QString connect() { return QCoreApplication::translate("MainWindow", "Connect"); }
    static QString disconnect() { return QCoreApplication::translate("MainWindow", "Disconnect"); }
    // The status label after a Connect that failed: the port and the system's reason.
    static QString couldNotConnect(const QString& port, const QString& reason)
    {
        return QCoreApplication::translate("MainWindow", "Could not connect to %1: %2")
            .arg(port, reason);
    }
    // The status label when this user may not use the port at all.
    static QString notAllowed(const QString& port)
    {
        return QCoreApplication::translate(
            "MainWindow", "Not allowed to use %1: join the group dialout, then log in again")
            .arg(port);
    }
    // The status label while the study's port is not there.
    static QString waitingForPort(const QString& port)
    {
        return QCoreApplication::translate("MainWindow", "Waiting for the cushion on %1...")
            .arg(port);
    }
    // The status label while the study takes the one USB serial adapter and none is there.
    static QString waitingForAdapter()
    {
        return QCoreApplication::translate(
            "MainWindow", "Waiting for the cushion: no USB serial adapter is plugged in...");
    }
    // ... and while several are, so that none can be taken.
    static QString severalAdapters(const QString& ports)
    {
        return QCoreApplication::translate("MainWindow",
            "Waiting for the cushion: several USB serial adapters are plugged in (%1); "
            "unplug all but the cushion's")
            .arg(ports);
    }
    // The status label when a line from the cushion cannot be used.
    static QString lineFailure()
    {
        return QCoreApplication::translate("MainWindow", "No output, try a different port..");
    }
    // The warning line when the study file's copy beside the data could not
    // be made, and its English form for standard error.
    static QString studyCopyFailed(const QString& reason)
    {
        return QCoreApplication::translate("MainWindow", StudyCopyFailed).arg(reason);
    }
    static QString englishStudyCopyFailed(const QString& reason)
    {
        return QString::fromUtf8(StudyCopyFailed).arg(reason);
    }
    // The warning line while the recorder is in trouble: writing fails (the
    // readings are kept), a file reported an error after its rows were
    // written, readings were dropped, or several of these.
    static QString recordingTrouble(const RecordingTrouble& trouble)
    {
        QStringList parts;
        if (!trouble.writeError.isEmpty())
            parts << trouble.writeError;
        if (!trouble.fileError.isEmpty()) {
            parts << (trouble.fileErrorReported == RecordingTrouble::Reported::OnClosing
                    ? QCoreApplication::translate("MainWindow",
                        "%1 (reported on closing the file after writing; its last rows may "
                        "not be on the disk)")
                    : QCoreApplication::translate(
                        "MainWindow", "%1 (reported on putting the file on the disk)"))
                         .arg(trouble.fileError);
        }
        if (trouble.droppedReadings > 0) {
            parts << QCoreApplication::translate(
                "MainWindow", "%1 readings dropped: too many were waiting to be written")
                         .arg(trouble.droppedReadings);
        }
        return QCoreApplication::translate("MainWindow",
            "Recording trouble: %1. Readings still held are written as soon as saving works "
            "again.")
            .arg(parts.join(QStringLiteral("; ")));
    }
    // The warning line while the prompt log cannot be written (its rows are kept).
    static QString promptLogTrouble(const QString& reason)
    {
        return QCoreApplication::translate("MainWindow",
            "The prompt log could not be written: %1. Its rows are written as soon as saving "
            "works again.")
            .arg(reason);
    }
};

} // namespace zelto
