#pragma once

#include "platform/Seam.h"

#include <functional>

class QWidget;

// Where the window system does not let the program place its windows (under Wayland the compositor alone puts a
// top-level window where it likes, and never beside or over another), a dialog that belongs to a window would open
// anywhere; it is shown inside that window instead: below the window's bars, over its content, which a shade covers,
// at the top (a sheet) or in the middle (a question, a message, a panel). Until it closes it is modal as a window
// of its own would be: clicks, keys, drops and shortcuts meant for the rest of its window (or, application-modal, of
// every window) go nowhere, a shortcut's key going to the dialog's control that has the focus instead, as it does in
// a window a modal window shuts out. It keeps its controls, keys, default button and answers; its closing gives the
// focus back to where it was. Main thread.
namespace InWindowDialogs {

// Whether the program can place its windows on the screen: everywhere but under Wayland.
bool CanPlaceWindows();
using PlacingSource = std::function<bool()>;

enum class Place { Top, Middle };
enum class Blocks { Window, Application };

// Where the program cannot place windows, makes `dialog` a part of the window that holds `owner` (a top-level window,
// the owner's own window), shown inside it whenever it is shown, from now on: its size kept within the window's
// content as far as its minimum allows. Answers false, and changes nothing, where the program can place windows,
// where that window is not shown, or where its content is smaller than the dialog can be: the dialog is then a
// window of its own.
bool Embed(QWidget* dialog, QWidget* owner, Place place, Blocks blocks);

// The window a widget lies in as a person sees it: the dialog shown inside a window that holds it, else its top-level
// window. A control that closes its own window closes this one.
QWidget* WindowOf(QWidget* widget);

// Whether a dialog shown inside a window shuts the top-level window out now.
bool ShutsOut(const QWidget* window);
// A dialog shown inside a window, or the shade under it: neither is a control of that window.
bool IsDialogPart(const QWidget* widget);

} // namespace InWindowDialogs

// Puts an answer of its own in place of the window system's for the life of this object: a test of the other way.
class ScopedWindowPlacing : Seam<InWindowDialogs::PlacingSource>::Scoped
{
public:
    explicit ScopedWindowPlacing(InWindowDialogs::PlacingSource source);
};
