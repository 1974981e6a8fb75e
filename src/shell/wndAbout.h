#pragma once

#include "ui/windows/WindowVBK.h"

class ApplicationIconCanvas;
class QLabel;

// The About window: the application icon, name, version, a link to the maker's web site, a description and the
// copyright line with the year it was opened. Escape closes it; Return does nothing. Never in the Window menu.
class wndAbout : public WindowVBK
{
    Q_OBJECT

public:
    wndAbout();

    ApplicationIconCanvas* cvsAppIcon;
    QLabel* lblAppName;
    QLabel* lblAppVersion;
    QLabel* lblAppInfo;
    QLabel* lblCopyright;
    QLabel* lblCompanyUrl;

    // The localisable version line; "^0" is the short version.
    static QString kLocal_Version();
    // The copyright line's template; "^0" is the year.
    static QString CopyrightTemplate();
    // The maker's web site, shown as the link.
    static QString CompanyUrl();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
