#pragma once

#include "platform/ApplicationState.h"

#include <QMargins>

// The frame the window manager last put round one of the application's windows: the guess for a window it has not
// framed yet. The application keeps it (ApplicationState), so a new application starts without one. A test that
// must not inherit an earlier test's frame, nor leave its own, holds a `Fresh` for its span.
class WindowFrameGuess
{
public:
    // The application's guess; the newest one while a Fresh is held.
    static WindowFrameGuess& Of(QCoreApplication& app) { return ApplicationState<WindowFrameGuess>::Of(app); }

    QMargins Frame() const { return m_frame; }
    void Seen(QMargins frame) { m_frame = frame; }

    // A fresh guess for the application, until the object ends: then the one before is the application's again.
    class Fresh;

private:
    QMargins m_frame;
};

class WindowFrameGuess::Fresh : public ApplicationState<WindowFrameGuess>::Fresh
{
public:
    using ApplicationState<WindowFrameGuess>::Fresh::Fresh;
};
