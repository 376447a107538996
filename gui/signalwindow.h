#pragma once

#include "monitor/signalview.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QTimer;

namespace zelto {

class Appearance;
class Clock;
class SignalBuffer;

// The plot of the signal window: the readings of the last two minutes as the
// lowest and highest reading of each pixel column, each closed window's mean
// as a step, and the classifier's reference lines with their values.
class SignalPlot : public QWidget {
    Q_OBJECT
public:
    SignalPlot(const SignalView& view, QWidget* parent = nullptr);

    // The part of the widget the data is drawn in; one pixel column each.
    QRect dataArea() const;
    // The colours in the current palette.
    QColor readingColor() const;
    QColor meanColor() const;
    QColor referenceColor(ReferenceLine::Kind kind) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isDark() const;

    const SignalView& m_view;
};

// The window "Signal": the live readings and what the classifier makes of
// them, for setting up a cushion. It only reads from the SignalBuffer that
// the classifier fills, and refreshes at most FramesPerSecond times a second,
// only while it is shown.
class SignalWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int FramesPerSecond = 20;
    static constexpr int Width = 900;
    static constexpr int Height = 560;

    // `reference`, the main window, gives the screen the window opens on.
    SignalWindow(const SignalBuffer& buffer, const Clock& clock, QWidget* parent = nullptr,
        const QWidget* reference = nullptr);

    // Takes the buffer's news and shows them; the frame timer calls it.
    void refresh();

    const SignalView& view() const { return m_view; }
    SignalPlot* plot() const { return m_plot; }
    bool isRefreshing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* addFigure(const char* objectName, const QString& caption);
    void showFigure(QLabel* figure, const QString& text);
    void colourLastReading();

    SignalView m_view;
    const QWidget* m_reference;
    SignalPlot* m_plot = nullptr;
    QTimer* m_frames = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_rate = nullptr;
    QLabel* m_sinceConnect = nullptr;
    QLabel* m_failedLines = nullptr;
    QLabel* m_standing = nullptr;
    QLabel* m_lastReading = nullptr;
    QGridLayout* m_figures = nullptr;
    int m_figureCount = 0;
};

} // namespace zelto
