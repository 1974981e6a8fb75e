#pragma once

#include "ui/windows/WindowVBK.h"

#include <QStringList>

class SidebarListbox;

// The error log of one finished run: one sentence a row, in the order logged, in a striped list that fills the
// window. Nothing of it is saved; each run with errors opens a new one. Edit > Copy puts the selected sentences (all
// of them when none is selected) on the clipboard as plain text, one a line; Edit > Select All selects every row.
class wndErrors : public WindowVBK
{
    Q_OBJECT

public:
    wndErrors();

    SidebarListbox* lstErrors() const { return m_lstErrors; }
    // One row per sentence, the sentence the only cell; the list repaints once at the end.
    void AddErrors(const QStringList& errors);
    // Shows the log over the run's window, within the free area of its screen; the log of a later run lies a little
    // lower and to the right of those still open.
    void ShowOver(QWidget* window);
    bool HandleMenuItem(const QString& itemName) override;

protected:
    void EnableMenuItems() override;

private:
    void CopyErrors() const;

    SidebarListbox* m_lstErrors = nullptr;
};
