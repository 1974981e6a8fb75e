#pragma once

#include "ui/windows/WindowVBK.h"

class ccBugReport;

// The two hosts of the report form: the interactive "Report a Bug" window, and the crash report shown modally
// after a crash (this run's or the previous one's). Each closes itself when the form is done; the form stops its
// worker and socket when the window closes.
class wndBugReport : public WindowVBK
{
    Q_OBJECT

public:
    wndBugReport();
    ccBugReport* ctnReport;

protected:
    explicit wndBugReport(int frame);
    void Close() override;
};

class wndCrashReport : public wndBugReport
{
    Q_OBJECT

public:
    wndCrashReport();
};
