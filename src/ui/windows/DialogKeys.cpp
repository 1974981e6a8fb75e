#include "ui/windows/DialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace DialogKeys {

bool Press(const QKeyEvent* event, QPushButton* defaultButton, QPushButton* cancelButton)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    QPushButton* button = nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A person who tabbed to another answer means that one: pressing the default instead could replace a file
        // they chose to keep.
        button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!button)
            button = defaultButton;
        break;
    case Qt::Key_Escape:
        button = cancelButton;
        break;
    default:
        return false;
    }
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace DialogKeys
