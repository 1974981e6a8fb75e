#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The application's window list, which the toolkit does not keep: every registered window with its frame code and
// a serial handle, the window a person acted in last first (index 0 is the front window): the one last activated,
// or clicked or typed into since. A click reaches a window before the window system's activation of it (under
// Wayland, well after), and what it asks for belongs to that window. Handles count up from 1 and are
// never given twice in a run, so a stale handle finds nothing rather than another window. Main thread only.
namespace WindowRegistry {

// The framework's frame codes.
enum Frame { Document = 0, MovableModal = 1, Floating = 3, GlobalFloating = 7, Sheet = 8, Metal = 9 };

// Adds the window at the front and answers its new handle.
int Register(QWidget* window, int frame);
void Unregister(QWidget* window);
// Moves the window to index 0.
void Activated(QWidget* window);
// The front window that is shown, a top-level window other than `except`; nullptr when there is none.
QWidget* FrontWindow(const QWidget* except = nullptr);
void SetFrame(QWidget* window, int frame);

int WindowCount();
// The window at an index, or nullptr outside the list.
QWidget* Window(int index);
// The window with that handle, or nullptr when it has gone or never existed.
QWidget* FindByHandle(int handle);
int HandleOf(const QWidget* window); // 0 for a window that is not registered
int FrameOf(const QWidget* window); // -1 for a window that is not registered
bool IsFloating(const QWidget* window);

} // namespace WindowRegistry
