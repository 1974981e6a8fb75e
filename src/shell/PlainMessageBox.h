#pragma once

#include "platform/Presenter.h"

#include <memory>

class QMessageBox;

// The framework's plain message box, the program's presenter of modal messages: logged, then shown and waited on
// where someone can see a window. Answers the default button (0).
int PlainMessageBox(const Presenter::MessageRequest& request);

// The box PlainMessageBox shows: its texts plain (never read as markup) and selectable, so that a name or an address
// it gives can be copied.
std::unique_ptr<QMessageBox> MakePlainMessageBox(const Presenter::MessageRequest& request);
