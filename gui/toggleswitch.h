#pragma once

#include <QAbstractButton>

namespace zelto {

// An on/off switch: a rounded track with a sliding knob, followed by its text.
// Checkable; toggled() reports every change.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    // The text (and its accessible name) is set apart, as for any button.
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    static constexpr int TrackWidth = 36;
    static constexpr int TrackHeight = 18;
    static constexpr int Gap = 10;
};

} // namespace zelto
