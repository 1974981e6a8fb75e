#pragma once

#include "platform/Presenter.h"

// The framework's plain message box, the program's presenter of modal messages: logged, then shown and waited on
// where someone can see a window. Answers the default button (0).
int PlainMessageBox(const Presenter::MessageRequest& request);
