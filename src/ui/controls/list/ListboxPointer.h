#pragma once

#include <QPoint>
#include <Qt>

// A list box's hold on the input event being handled: the press it took or kept for a row drag, the modifiers of
// the event, and the wheel's part-row remainder.
class ListboxPointer
{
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
