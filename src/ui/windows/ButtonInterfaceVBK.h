#pragma once

#include <QString>

class QAction;

// How a toolbar button reports back to the toolbar control that built it.
class ButtonInterfaceVBK
{
public:
    virtual ~ButtonInterfaceVBK() = default;

    virtual void ButtonPressed(const QString& identifier) = 0;
    // An entry chosen from the drop-down menu of a framework toolbar button (item is that button).
    virtual void DropDownMenuAction(QAction* item, QAction* hitItem) = 0;
};
