#include "ui/windows/MenuPopup.h"

#include <QMenu>

namespace MenuPopup {

namespace {
Runner& runner()
{
    static Runner current;
    return current;
}
} // namespace

QAction* Exec(QMenu* menu, QPoint globalPosition)
{
    if (!menu)
        return nullptr;
    if (runner())
        return runner()(menu, globalPosition);
    return menu->exec(globalPosition);
}

Runner SetRunner(Runner replacement)
{
    Runner old = std::move(runner());
    runner() = std::move(replacement);
    return old;
}

} // namespace MenuPopup
