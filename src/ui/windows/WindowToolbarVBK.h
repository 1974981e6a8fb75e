#pragma once

// What a window needs of its toolbar: the View menu's Show/Hide and Customize commands and the saved placement
// read it. The toolbar control implements it; WindowVBK::GetToolbarVBK finds it among the window's children.
class WindowToolbarVBK
{
public:
    virtual ~WindowToolbarVBK() = default;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsCustomizable() const = 0;
    virtual void ShowCustomizationSheet() = 0;
    // The native display and size mode codes, as the toolbar stores them.
    virtual int ViewMode() const = 0;
    virtual int ViewSize() const = 0;
};
