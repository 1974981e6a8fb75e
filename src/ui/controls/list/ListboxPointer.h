#pragma once

#include "platform/Seam.h"

#include <QPoint>
#include <Qt>

#include <functional>

// A list box's hold on the input event being handled: the press it took or kept for a row drag, the modifiers of
// the event, and the wheel's part-row remainder.
class ListboxPointer
{
public:
    // The modifiers that the Async key tests read: those of the input event being handled, else the system's.
    // Tests may put in a source of their own for the life of a ScopedModifierSource.
    using ModifierSource = std::function<Qt::KeyboardModifiers()>;
    class ScopedModifierSource : Seam<ModifierSource>::Scoped
    {
    public:
        explicit ScopedModifierSource(ModifierSource source);
    };
    Qt::KeyboardModifiers AsyncModifiers() const;

protected:
    // The press that the control took (its Event_MouseDown answered True): drags and release go to it.
    bool m_tracking = false;
    // A press the framework handles, kept to start a row drag.
    bool m_framePress = false;
    bool m_contextualPress = false;
    QPoint m_pressPoint;
    int m_pressRow = -1;
    Qt::KeyboardModifiers m_eventModifiers = Qt::NoModifier;
    bool m_inInputEvent = false;
    int m_wheelRemainder = 0;
};
