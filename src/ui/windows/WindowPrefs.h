#pragma once

#include <QString>

// One window's saved placement. The geometry texts are decimal integers, empty when not saved; they are what
// WindowVBK::PositionWindowStrVBK takes.
struct WindowPrefs
{
    QString Top;
    QString Left;
    QString Width;
    QString Height;
    bool ToolbarVisible = false;
    int ToolbarViewMode = 0;
    int LastPanel = 0;
    int ToolbarViewSize = 0;
};
