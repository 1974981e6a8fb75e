/*
 * Shows a menu through a replaceable runner kept in one function-local seam, and falls back to the
 * menu's own blocking exec when none is set.
 */
#include "ui/windows/MenuPopup.h"

#include <QMenu>

namespace MenuPopup {

namespace {
Seam<Runner>& popupRunnerSeam()
{
    static Seam<Runner> seam;
    return seam;
}
} // namespace

QAction* Exec(QMenu* menu, QPoint globalPosition)
{
    if (!menu)
        return nullptr;
    if (const Runner runner = popupRunnerSeam().Get())
        return runner(menu, globalPosition);
    return menu->exec(globalPosition);
}

ScopedRunner::ScopedRunner(Runner runner)
    : Scoped(popupRunnerSeam(), std::move(runner))
{
}

} // namespace MenuPopup
