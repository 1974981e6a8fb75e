#pragma once

#include "ui/windows/WindowVBK.h"

#include <QStringList>

class SidebarListbox;

// The error log of one finished run: one sentence a row, in the order logged, in a striped list that fills the
// window. Nothing of it is saved; each run with errors opens a new one.
class wndErrors : public WindowVBK
{
    Q_OBJECT

public:
    wndErrors();

    SidebarListbox* lstErrors() const { return m_lstErrors; }
    // One row per sentence, the sentence the only cell; the list repaints once at the end.
    void AddErrors(const QStringList& errors);

private:
    SidebarListbox* m_lstErrors = nullptr;
};
