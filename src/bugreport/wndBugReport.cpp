/*
 * Hosts the report form in a fixed-size window that closes through the form's Done callback; the
 * crash variant differs in frame, title and Window menu entry.
 */
#include "bugreport/wndBugReport.h"

#include "bugreport/ccBugReport.h"

wndBugReport::wndBugReport()
    : wndBugReport(WindowRegistry::Document)
{
    setWindowTitle(QStringLiteral("Report a Bug"));
}

wndBugReport::wndBugReport(int frame)
    : WindowVBK(frame)
{
    // Closing also deletes the window and its child form.
    setAttribute(Qt::WA_DeleteOnClose);
    ctnReport = new ccBugReport(this);
    resize(ccBugReport::kWidth, ccBugReport::kHeight);
    SetResizeableVBK(false);
    ctnReport->Done = [this] { close(); };
}

void wndBugReport::Close()
{
    ctnReport->Close();
}

wndCrashReport::wndCrashReport()
    : wndBugReport(WindowRegistry::MovableModal)
{
    setWindowTitle(QStringLiteral("Tarnwick 2 Crash Report"));
    IncludeInWindowMenu = false;
}
