#pragma once

// Finding and driving the widgets of a questionnaire window the way a
// participant does.

#include "gui/questionnairewindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

inline QRadioButton* optionButton(zelto::QuestionnairePopup* window, const QString& text)
{
    for (QRadioButton* b : window->findChildren<QRadioButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

inline QSlider* sliderFor(zelto::QuestionnairePopup* window, const QString& key)
{
    return window->findChild<QSlider*>(QStringLiteral("slider_") + key);
}

// Clicks the option with this text; false when there is none.
inline bool pickOption(zelto::QuestionnairePopup* window, const QString& text)
{
    QRadioButton* b = optionButton(window, text);
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return b->isChecked();
}

// Moves a slider to `value` with the arrow keys, from wherever it stands.
inline bool slideTo(zelto::QuestionnairePopup* window, const QString& key, int value)
{
    QSlider* s = sliderFor(window, key);
    if (!s)
        return false;
    while (s->value() < value && s->value() < s->maximum())
        QTest::keyClick(s, Qt::Key_Right);
    while (s->value() > value && s->value() > s->minimum())
        QTest::keyClick(s, Qt::Key_Left);
    return s->value() == value;
}

// Types `text` key by key; a character outside ASCII arrives as the text of
// one key press, as a keyboard layout or input method delivers it.
inline bool typeInto(QLineEdit* entry, const QString& text)
{
    if (!entry)
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(entry, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return true;
}

inline void pressSave(zelto::QuestionnairePopup* window)
{
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Save_btn")), Qt::LeftButton);
}

// Palettes like the program's two appearances, built here so the tests do not
// depend on the platform theme.
inline QPalette lightPalette()
{
    QPalette p(QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    return p;
}

inline QPalette darkPalette()
{
    QPalette p(QColor(53, 53, 53));
    p.setColor(QPalette::Window, QColor(43, 43, 43));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    return p;
}
