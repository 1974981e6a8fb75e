#pragma once

#include <QString>

class QKeyEvent;

// The one-character text by which the framework names a key: 3 Enter, 8 Backspace, 9 Tab, 13 Return, 27 Escape,
// 28-31 left, right, up and down arrows, 127 forward Delete, 1 Home, 4 End, 11 Page Up, 12 Page Down; any other key
// its typed text (empty for a key that types nothing, such as a lone modifier).
QString KeyText(const QKeyEvent& event);
