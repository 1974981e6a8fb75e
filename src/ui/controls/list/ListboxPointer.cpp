#include "ui/controls/list/ListboxPointer.h"

#include <QGuiApplication>

namespace {
std::function<Qt::KeyboardModifiers()>& modifierSource()
{
    static std::function<Qt::KeyboardModifiers()> source;
    return source;
}
} // namespace

void ListboxPointer::SetModifierSource(std::function<Qt::KeyboardModifiers()> source)
{
    modifierSource() = std::move(source);
}

Qt::KeyboardModifiers ListboxPointer::AsyncModifiers() const
{
    if (modifierSource())
        return modifierSource()();
    if (m_inInputEvent)
        return m_eventModifiers;
    return QGuiApplication::queryKeyboardModifiers();
}
