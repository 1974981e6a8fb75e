#pragma once

#include "graphics/ui/InWindowDialogs.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The dialogs shown inside their windows and what shuts input out of the rest, shared by the module's two files.
namespace InWindowDialogs {

// One dialog made a part of a window: it follows the dialog's showing and hiding and the window's size, shades the
// window's content while the dialog is shown, and gives the focus back when it closes. A child of the dialog, so
// that it goes with it.
class Shown : public QObject
{
public:
    Shown(QWidget* dialog, QWidget* window, Place place, InWindowDialogs::Blocks blocks);
    ~Shown() override;

    const InWindowDialogs::Blocks Blocks;
    const QPointer<QWidget> Dialog;
    const QPointer<QWidget> Window;
    // Shown now in its window.
    bool Up() const { return m_up && Dialog && Window; }
    bool IsShade(const QWidget* widget) const { return widget && widget == m_shade; }
    // The focus into the dialog where it is not there: the dialog's own choice, else its default button, else its
    // first control that Tab stops on.
    void FocusInto() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void end();
    void place();
    void restack();

    Place m_place;
    bool m_up = false;
    bool m_placing = false;
    QPointer<QWidget> m_shade;
    QPointer<QWidget> m_focusBefore;
};

// Every dialog shown in a window, the one shown last at the end. Process-wide: the application's modality is one,
// and an application-modal dialog shuts every window out.
QList<QPointer<Shown>>& AllShown();
// Whether the widget is the dialog or lies in it, also in a window of its own that it opened (a menu).
bool Within(const QWidget* widget, const QWidget* dialog);
// From the first dialog shown on: the application's input is looked at before it reaches a widget.
void WatchInput();

} // namespace InWindowDialogs
