/*
 * Asks the installed runner for a colour if there is one, and otherwise shows the toolkit's
 * dialog.
 */
#include "ui/windows/ColorChooser.h"

#include <QColorDialog>

namespace ColorChooser {

namespace {
Seam<Runner>& chooserRunnerSeam()
{
    // Created on first use and shared by Choose and ScopedRunner.
    static Seam<Runner> seam;
    return seam;
}
} // namespace

std::optional<QColor> Choose(const QColor& initial, const QString& title, QWidget* parent)
{
    if (const Runner runner = chooserRunnerSeam().Get())
        return runner(initial, title, parent);
    const QColor chosen = QColorDialog::getColor(initial, parent, title);
    // A cancelled dialog answers an invalid colour.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

ScopedRunner::ScopedRunner(Runner runner)
    : Scoped(chooserRunnerSeam(), std::move(runner))
{
}

} // namespace ColorChooser
