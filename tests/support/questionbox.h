#pragma once

// The yes/no boxes the program shows, found as a participant sees them.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

// The visible yes/no box showing `text` (any text when empty), if there is
// exactly one.
inline QMessageBox* shownQuestionBox(const QString& text = QString())
{
    QMessageBox* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible() && (text.isEmpty() || box->text() == text)) {
            if (found)
                return nullptr;
            found = box;
        }
    }
    return found;
}
