#pragma once

#include "foundation/WindowDimensionsVBK.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// The placement arithmetic of WindowVBK as pure functions over a list of screens, so it can be checked without a
// display. Limits use the sums of all screens' widths and heights; F is the frame height the window's title bar
// adds, M the menu bar height above windows.
namespace WindowPlacement {

struct Screen
{
    QRect bounds; // the whole screen
    QRect available; // without panels and docks
};

struct Window
{
    int left = 0;
    int width = 0;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};

struct Plan
{
    WindowDimensionsVBK dims;
    std::optional<int> moveLeftNow; // the window lies too far left: moved at once, before the wait applies dims
};

// The screens of the desktop, main screen first.
QList<Screen> CurrentScreens();

// A saved text as Int32: its leading number, truncated; empty or not a number gives 0.
int ReadInt32(const QString& text);

void FixTopLeft(WindowDimensionsVBK& dims, const QList<Screen>& screens, int F, int M, int currentWidth);
// Answers the Left the window must be moved to at once, when it lies further left than minus the new width.
std::optional<int> FixWidthHeight(
    WindowDimensionsVBK& dims, const QList<Screen>& screens, int F, int M, const Window& window);

// The whole correction of four saved texts: what PositionWindowStrVBK applies.
Plan PlanFromStrings(const QString& top, const QString& left, const QString& width, const QString& height,
    const QList<Screen>& screens, int F, int M, const Window& window);

// Top left that centres a window on the first screen with a third of the free height above it.
QPoint CenterTopLeft(const QList<Screen>& screens, int width, int height, int F, int M);

// Top left of a frame of the size centred over `over`, moved as little as it takes to lie within `available` (its
// top left kept in view when it is the larger).
QPoint CentredOver(const QRect& over, const QSize& frame, const QRect& available);

// The screen that holds the window wholly, else the one with the largest share of it; -1 for none.
int ScreenIndex(const QRect& window, const QList<Screen>& screens);

} // namespace WindowPlacement
