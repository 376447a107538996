/*
 * Turns the figures and reference lines of a SignalView into the translated sentences that the
 * signal window and its plot show. The functions are static and keep no state, so each text
 * depends only on its argument and the installed translation. Every lookup uses the context
 * "SignalWindow", and numbers are put in after translation, so a translation has to keep the %1
 * and %2 markers.
 */
#pragma once

#include "monitor/signalview.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace zelto {

// The signal window's texts: its figures, its reference lines and its time marks.
struct SignalWindowTexts {
    static QString title() { return QCoreApplication::translate("SignalWindow", "Signal"); }
    // Each figure's caption, for assistive technology beside its text.
    static QString labelCaption()
    {
        return QCoreApplication::translate("SignalWindow", "Current label");
    }
    static QString rateCaption()
    {
        return QCoreApplication::translate("SignalWindow", "Readings per second");
    }
    static QString sinceConnectCaption()
    {
        return QCoreApplication::translate("SignalWindow", "Readings since Connect");
    }
    static QString failedLinesCaption()
    {
        return QCoreApplication::translate("SignalWindow", "Failed lines");
    }
    static QString standingCaption()
    {
        return QCoreApplication::translate("SignalWindow", "Standing windows");
    }
    static QString lastReadingCaption()
    {
        return QCoreApplication::translate("SignalWindow", "Time since the last reading");
    }
    static QString plotCaption()
    {
        return QCoreApplication::translate("SignalWindow", "Readings of the last two minutes");
    }

    // The label as the recording rows hold it: the Signal window sets a
    // cushion up against its data.
    static QString label(const SignalFigures& f)
    {
        // Only the words around the label are looked up for translation here; the label itself is
        // inserted as it is.
        return QCoreApplication::translate("SignalWindow", "Label: %1")
            .arg(QString::fromLatin1(behaviourText(f.label)));
    }
    static QString rate(const SignalFigures& f)
    {
        // Format 'f' with precision 0 rounds to a whole number: 79.6 is shown as 80.
        return QCoreApplication::translate("SignalWindow", "Readings per second: %1")
            .arg(f.readingsPerSecond, 0, 'f', 0);
    }
    static QString sinceConnect(const SignalFigures& f)
    {
        return QCoreApplication::translate("SignalWindow", "Readings since Connect: %1")
            .arg(f.readingsSinceConnect);
    }
    static QString failedLines(const SignalFigures& f)
    {
        return QCoreApplication::translate("SignalWindow", "Failed lines: %1").arg(f.failedLines);
    }
    static QString standing(const SignalFigures& f)
    {
        // The first arg fills %1 and the second %2, wherever a translation puts them: 3 and 5 give
        // "Standing windows: 3 (a break at 5)".
        return QCoreApplication::translate("SignalWindow", "Standing windows: %1 (a break at %2)")
            .arg(f.standingWindows)
            .arg(f.standingWindowsForBreak);
    }
    // The time since the last reading; past SignalView::QuietSeconds a warning.
    static QString lastReading(const SignalFigures& f)
    {
        // The time is empty while there is no reading to count from, so this test must come before
        // the value is dereferenced below.
        if (!f.secondsSinceLastReading)
            return QCoreApplication::translate("SignalWindow", "No reading yet");
        // Counts full seconds only, so 4.9 is shown as 4. The text thus changes about once a
        // second and not with each refresh, which lets the window skip the refreshes in between.
        const auto seconds = static_cast<long long>(std::floor(*f.secondsSinceLastReading));
        // The same flag gives the figure its warning colour in the window, so wording and colour
        // change together.
        if (f.quiet)
            return QCoreApplication::translate("SignalWindow", "No reading for %1 s").arg(seconds);
        return QCoreApplication::translate("SignalWindow", "Last reading %1 s ago").arg(seconds);
    }
    // The text beside a reference line, e.g. "highest 802000".
    static QString referenceLine(const ReferenceLine& line)
    {
        // Written without decimals or digit grouping, whatever the interface's language.
        const QString value = QString::number(line.value, 'f', 0);
        switch (line.kind) {
        case ReferenceLine::Kind::Highest:
            return QCoreApplication::translate("SignalWindow", "highest %1").arg(value);
        case ReferenceLine::Kind::StandingBandEdge:
            return QCoreApplication::translate("SignalWindow", "standing above %1, sitting below")
                .arg(value);
        case ReferenceLine::Kind::Lowest:
            return QCoreApplication::translate("SignalWindow", "lowest %1").arg(value);
        }
        // Reached only by a kind that the switch does not name; the line then shows its bare
        // number.
        return value;
    }
    static QString twoMinutesAgo()
    {
        return QCoreApplication::translate("SignalWindow", "2 min ago");
    }
    static QString now() { return QCoreApplication::translate("SignalWindow", "now"); }
};

} // namespace zelto
