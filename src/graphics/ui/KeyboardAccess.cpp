/*
 * Answers from the source held in the seam when there is one, and otherwise asks Qt's style hints
 * anew on each call, so no answer is kept here.
 */
#include "graphics/ui/KeyboardAccess.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace KeyboardAccess {
namespace {

Seam<Source>& accessSeam()
{
    static Seam<Source> seam;
    return seam;
}

} // namespace

bool ButtonsAcceptFocus()
{
    if (const Source source = accessSeam().Get())
        return source();
    return QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls;
}

} // namespace KeyboardAccess

ScopedKeyboardAccess::ScopedKeyboardAccess(KeyboardAccess::Source source)
    : Scoped(KeyboardAccess::accessSeam(), std::move(source))
{
}
