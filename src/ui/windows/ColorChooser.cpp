#include "ui/windows/ColorChooser.h"

#include <QColorDialog>

namespace ColorChooser {

namespace {
Runner& runner()
{
    static Runner current;
    return current;
}
} // namespace

std::optional<QColor> Choose(const QColor& initial, const QString& title, QWidget* parent)
{
    if (runner())
        return runner()(initial, title, parent);
    const QColor chosen = QColorDialog::getColor(initial, parent, title);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

Runner SetRunner(Runner replacement)
{
    Runner old = std::move(runner());
    runner() = std::move(replacement);
    return old;
}

} // namespace ColorChooser
