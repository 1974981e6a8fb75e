#pragma once

#include "online/OnlineServices.h"
#include "platform/Presenter.h"
#include "platform/SystemBeep.h"
#include "shell/ShellHooks.h"

#include <functional>
#include <vector>

// The program's real part in every seam the windows and services go through (panels, message boxes, beep, keyboard
// access, file icons, update and notice windows), and the shell's entry points filled with the windows built above
// it, for the life of this object: main holds one while the program runs, and a test that needs the program's own
// wiring holds one and replaces parts within it. Everything it replaced comes back when it ends.
class ProgramSeams
{
public:
    ProgramSeams();
    ~ProgramSeams();
    ProgramSeams(const ProgramSeams&) = delete;
    ProgramSeams& operator=(const ProgramSeams&) = delete;

private:
    // Seams set through a setter that answers the part it replaced: puts the part in and keeps the way back.
    template <typename Part> void put(Part (*set)(Part), Part part)
    {
        m_restore.push_back([set, previous = set(std::move(part))]() mutable { set(std::move(previous)); });
    }

    ScopedPresenter m_presenter;
    ScopedBeep m_beep;
    ShellHooks m_previousShellHooks;
    OnlineServices::Hooks m_previousOnlineHooks;
    std::vector<std::function<void()>> m_restore;
};
