#pragma once

class QAbstractButton;

// A standard button within the keyboard's reach as the drawn buttons are: it takes the focus where the desktop lets
// Tab reach buttons (decided when it is first shown, as they decide), and Return and Enter press it as Space does.
namespace ButtonReach {

void Install(QAbstractButton* button);

} // namespace ButtonReach
