#pragma once

class QKeyEvent;
class QPushButton;

// A plain window has no dialog's key handling: Return and Enter press the push button that has the keyboard focus,
// else the default button, and Escape presses the cancel button (either may be nullptr). Answers whether the key
// was taken.
namespace DialogKeys {

bool Press(const QKeyEvent* event, QPushButton* defaultButton, QPushButton* cancelButton);

} // namespace DialogKeys
