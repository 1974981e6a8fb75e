#pragma once

#include "files/FilePanel.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/ui/KeyboardAccess.h"
#include "online/OnlineServices.h"
#include "online/VelbrookUpdates.h"
#include "online/WebNotices.h"
#include "platform/Presenter.h"
#include "platform/SystemBeep.h"
#include "shell/ShellHooks.h"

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
    ScopedFilePanel m_panels;
    ScopedPresenter m_presenter;
    ScopedBeep m_beep;
    ScopedKeyboardAccess m_keyboardAccess;
    ScopedIconSource m_icons;
    ScopedUpdateWindowOpener m_updateWindow;
    ScopedNoticeWindows m_noticeWindows;
    // The shell's and the online services' entry points are filled in place; what they held comes back.
    ShellHooks m_previousShellHooks;
    OnlineServices::Hooks m_previousOnlineHooks;
};
