#pragma once

#include <QString>

class QWidget;
class menuMain;

// The Edit menu as the toolkit's own text editing answers it: Undo, Cut, Copy, Paste, Delete and Select All act on
// the focused text field, text area or editable combo box. A control with its own edit commands (an
// EditCommandTarget) is asked first and has the last word on enabling.
namespace StandardEditCommands {

// Disables the items that the focused control decides.
void ResetItems(const menuMain& bar);
// Enables the items that the focused control can perform now.
void EnableItems(const menuMain& bar, QWidget* focus);
// Performs an Edit or Speech item on the focused control; false when the control has no use for it.
bool Perform(QWidget* focus, const QString& name);

} // namespace StandardEditCommands
