/*
 * Gathers the controls below a host into a flat list and does the window's bulk work on such
 * lists: undo resets and the checks at opening. It also matches classes by unqualified name and
 * marks single controls for repainting.
 */
#include "ui/windows/WindowControls.h"

#include "ui/windows/ContainerVBK.h"
#include "ui/windows/ControlHeightChecks.h"
#include "ui/windows/UndoAwareControl.h"
#include "ui/windows/WindowScreenFit.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QWidget>

namespace WindowControls {

namespace {

void collect(const QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Layouts and other children that are not widgets are passed over, and a child window is
        // skipped with everything inside it.
        if (!widget || widget->isWindow())
            continue;
        // The scroll area a window on a small screen holds its controls in is none of them.
        if (auto* host = qobject_cast<QScrollArea*>(widget);
            host && host->objectName() == QLatin1String(WindowScreenFit::kHostName)) {
            // The walk goes on in the scroll area's content, so the list comes out as if those
            // controls sat directly in the parent.
            if (QWidget* content = host->widget())
                collect(content, out);
            continue;
        }
        out.append(widget);
        // A pane is listed but not entered; its own controls need a separate ControlsOf call on
        // the pane.
        if (!qobject_cast<ContainerVBK*>(widget))
            collect(widget, out);
    }
}

bool sameName(const char* qualified, const char* wanted)
{
    const QByteArray name(qualified);
    const int colon = name.lastIndexOf("::");
    // Keeps what follows the last "::", so "A::B::C" compares as "C"; a name without one is
    // compared whole.
    return (colon < 0 ? name : name.mid(colon + 2)) == wanted;
}

} // namespace

QList<QWidget*> ControlsOf(const QWidget* host)
{
    QList<QWidget*> out;
    if (host)
        collect(host, out);
    return out;
}

bool IsKind(const QObject* object, const char* className)
{
    if (!object)
        return false;
    for (const QMetaObject* type = object->metaObject(); type; type = type->superClass())
        if (sameName(type->className(), className))
            return true;
    return false;
}

void Invalidate(QWidget* control)
{
    // A scroll area draws its contents on the viewport, a separate widget that needs its own
    // update.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        area->viewport()->update();
    control->update();
}

void ResetUndo(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        // UndoAwareControl is not a QObject, so qobject_cast cannot find it; controls without the
        // interface are skipped.
        if (auto* undoAware = dynamic_cast<UndoAwareControl*>(control)) {
            undoAware->ResetHistory();
            undoAware->ForceCheckTextChanged();
        }
    }
}

void RunOpenChecks(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        ControlHeightChecks::AdjustControlHeightForWin32VBK(control);
        ControlHeightChecks::DebugCheckControlHeightsMacVBK(control);
    }
}

} // namespace WindowControls
