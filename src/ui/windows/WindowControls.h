#pragma once

#include <QList>

class QObject;
class QWidget;

// The controls of a window or pane as the window library walks them, and what it does to them by kind. Kinds of
// the control layers above this one are recognised by class name (their classes carry Q_OBJECT), so this layer
// needs none of them.
namespace WindowControls {

// The host's controls in creation order, depth first. A pane (ContainerVBK) is one of them, but its own controls
// belong to the pane; child windows are not controls, nor is the scroll area of a window fitted to a small screen.
QList<QWidget*> ControlsOf(const QWidget* host);

// True when the object's class or one of its base classes has that name, namespaces aside.
bool IsKind(const QObject* object, const char* className);

// Marks a control for repainting at the next update; a list's whole viewport.
void Invalidate(QWidget* control);

// The undo reset: every UndoAwareControl forgets its history, then checks whether its text changed.
void ResetUndo(const QList<QWidget*>& controls);

// The debug-mode checks of each control, run as a window or pane opens.
void RunOpenChecks(const QList<QWidget*>& controls);

} // namespace WindowControls
