#pragma once

#include "platform/Seam.h"

#include <QPoint>

#include <functional>

class QAction;
class QMenu;

// Pops a menu up at a point of the screen and answers the chosen item (nullptr when dismissed). Every menu that
// the program pops up (drop-down buttons, contextual menus) goes through here, so tests can choose an item without
// a blocking menu. Main thread.
namespace MenuPopup {

using Runner = std::function<QAction*(QMenu* menu, QPoint globalPosition)>;

QAction* Exec(QMenu* menu, QPoint globalPosition);
// Puts a runner in for the life of this object; an empty one is QMenu::exec.
class ScopedRunner : Seam<Runner>::Scoped
{
public:
    explicit ScopedRunner(Runner runner);
};

} // namespace MenuPopup
