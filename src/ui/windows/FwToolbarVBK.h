#pragma once

#include "ui/windows/CrossToolbarItemVBK.h"

#include <QAction>
#include <QToolBar>

class ButtonInterfaceVBK;
class CrossToolbarVBK;

// The framework's own window toolbar, with the same item mapping as the native one. The program always builds the
// native toolbar and closes this one, so nothing fills it; it is kept for the windows that place one.
class FwToolbarVBK : public QToolBar
{
    Q_OBJECT

public:
    // A framework toolbar button: its name is the item's identifier, its tag the item's tag.
    class ToolButton : public QAction
    {
    public:
        using QAction::QAction;
        int Style = 0;
        bool Pushed() const { return isChecked(); }
    };

    explicit FwToolbarVBK(QWidget* parent = nullptr);

    ButtonInterfaceVBK* ButtonInterface = nullptr;

    void Event_Action(QAction* item);
    void Event_DropDownMenuAction(QAction* item, QAction* hitItem);
    // Appends one button made from the description; the toolbar control is not used.
    void AddItemVBK(CrossToolbarVBK* crossToolbar, const CrossToolbarItemVBK& item);
};
