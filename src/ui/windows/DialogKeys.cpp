#include "ui/windows/DialogKeys.h"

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
