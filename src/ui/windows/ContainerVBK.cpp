/*
 * Turns the toolkit's show, resize and activation events into the pane's own hooks, after QWidget
 * has handled each of them. The first show, or an earlier OpenVBK, opens the pane once; later
 * changes of activation set isActive, mark the canvases for redrawing and then call Activate or
 * Deactivate.
 */
#include "ui/windows/ContainerVBK.h"

#include "ui/windows/WindowControls.h"

#include <QEvent>

ContainerVBK::ContainerVBK(QWidget* parent)
    : QWidget(parent)
{
}

void ContainerVBK::OpenVBK()
{
    if (m_opened)
        return;
    // Set before the checks and hooks run, so an Open that shows the pane again does not open it
    // twice.
    m_opened = true;
    WindowControls::RunOpenChecks(WindowControls::ControlsOf(this));
    Open();
    isActive = true;
    Activate();
    ActivateDeactivate();
}

void ContainerVBK::ResetUndo()
{
    WindowControls::ResetUndo(WindowControls::ControlsOf(this));
}

void ContainerVBK::ActivateDeactivate()
{
    const QList<QWidget*> controls = WindowControls::ControlsOf(this);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (WindowControls::IsKind(*it, "CanvasVBK"))
            WindowControls::Invalidate(*it);
}

// The toolkit tells a window's children of its activation through WindowActivate and WindowDeactivate.
bool ContainerVBK::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        // Updated before the redraw request and the hook, so both see the new state.
        isActive = event->type() == QEvent::WindowActivate;
        ActivateDeactivate();
        if (isActive)
            Activate();
        else
            Deactivate();
    }
    return handled;
}

void ContainerVBK::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    OpenVBK();
}

void ContainerVBK::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resized();
}
