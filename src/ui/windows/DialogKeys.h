#pragma once

class QKeyEvent;
class QPushButton;

// A plain window has no dialog's key handling: Return and Enter press its default button and Escape its cancel
// button (either may be nullptr). Answers whether the key was taken.
namespace DialogKeys {

bool Press(const QKeyEvent* event, QPushButton* defaultButton, QPushButton* cancelButton);

} // namespace DialogKeys
