/*
 * Asks the source held in the seam before the window system; a null control counts as inactive
 * before either is asked, so a source never receives null.
 */
#include "graphics/ui/WindowActivity.h"

#include <QWidget>

namespace WindowActivity {
namespace {

Seam<Source>& activitySeam()
{
    static Seam<Source> seam;
    return seam;
}

} // namespace

bool IsActive(const QWidget* control)
{
    if (!control)
        return false;
    if (const Source source = activitySeam().Get())
        return source(control);
    return control->isActiveWindow();
}

} // namespace WindowActivity

ScopedWindowActivity::ScopedWindowActivity(WindowActivity::Source source)
    : Scoped(WindowActivity::activitySeam(), std::move(source))
{
}
