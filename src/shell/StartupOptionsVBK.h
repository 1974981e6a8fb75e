#pragma once

// Which optional steps a launch runs; every switch is on unless a caller turns it off.
struct StartupOptionsVBK
{
    bool FirstTimeSetupAllowed = true;
    bool HasOnlineHelp = true;
    bool UpdateCheckingAllowed = true;
    bool WebNoticeCheckingAllowed = true;
    bool CheckInventory = true;
};
