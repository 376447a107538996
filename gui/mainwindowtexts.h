#pragma once

#include "monitor/monitoringrecord.h"

#include <QCoreApplication>
#include <QString>

namespace zelto {

// The main window's texts that change while it runs, in English as the
// participant reads them; its fixed texts are in mainwindow.ui. Both share the
// translation context "MainWindow".
struct MainWindowTexts {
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
    // The warning line when the study file's copy beside the data could not be made.
    static QString studyCopyFailed(const QString& reason)
    {
        return QCoreApplication::translate(
            "MainWindow", "The study file could not be copied into DATA/: %1")
            .arg(reason);
    }
    // The warning line while the recorder is in trouble: writing fails (the
    // readings are kept), readings were dropped, or both.
    static QString recordingTrouble(const QString& reason)
    {
        return QCoreApplication::translate("MainWindow",
            "Recording trouble: %1. Readings still held are written as soon as saving works "
            "again.")
            .arg(reason);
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
