/*
 * Chooses the modifier keys that key tests see: an installed source wins, then the input event
 * being handled, and outside of one the system is asked directly.
 */
#include "ui/controls/list/ListboxPointer.h"

#include <QGuiApplication>

namespace {

Seam<ListboxPointer::ModifierSource>& modifierSeam()
{
    static Seam<ListboxPointer::ModifierSource> seam;
    return seam;
}

} // namespace

ListboxPointer::ScopedModifierSource::ScopedModifierSource(ModifierSource source)
    : Scoped(modifierSeam(), std::move(source))
{
}

Qt::KeyboardModifiers ListboxPointer::AsyncModifiers() const
{
    if (const ModifierSource source = modifierSeam().Get())
        return source();
    if (m_inInputEvent)
        return m_eventModifiers;
    return QGuiApplication::queryKeyboardModifiers();
}
