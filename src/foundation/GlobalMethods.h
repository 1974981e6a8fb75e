#pragma once

#include "foundation/Random.h"

#include <QString>
#include <QVariant>

#include <memory>

// Global functions that the whole program shares.
namespace GlobalMethods {

// False for the empty text, "false", "no", "off" (any letter case) and values that read as the number 0; True
// for everything else.
bool CBool(const QVariant& value);

// Tests of the system version code (a fixed 10.7 here).
bool IsAtLeastOS(int versionCode);
bool IsSupportedOnOS();

// The debug flag: the preference "ShowDebugMenu". Makes the defaults table when there is none yet.
bool DebuggingEnabledVBK();

// 1 when version a is the later, -1 when b is, 0 when equal; only the first three dot-separated parts count.
int CompareVersions(const QString& a, const QString& b);

int Win32FixFontSize(const QString& fontName, int size);
QString GetBundleName();
// Windows carry their own menu bars here: the screen has no menu bar above them.
int GetMenuBarHeight();
// Asks the application to quit through its normal quit path.
void ForceQuit();
// The desktop has no character palette to open; kept so that the Edit menu's handler has its call.
void ShowSpecialCharacters();

// The shared random generator: nil until start-up creates it, released at exit.
std::shared_ptr<Random> MasterRandom();
void CreateMasterRandom();
void ReleaseMasterRandom();

} // namespace GlobalMethods
