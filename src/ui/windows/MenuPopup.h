#pragma once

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
// Replaces the runner; returns the previous one. An empty function restores QMenu::exec.
Runner SetRunner(Runner runner);

} // namespace MenuPopup
