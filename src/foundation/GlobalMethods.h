#pragma once

#include "foundation/Random.h"
#include "platform/FolderItem.h"

#include <QString>
#include <QStringList>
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

// The size a drawn control asks for its caption font (0: the font's default size). Every such size passes
// through here so that one platform's correction has one place; this desktop needs none.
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

// The user's own name and e-mail address, found without asking: { name, e-mail }, either may be empty. No address
// book of the system is read; an address-book database file is read only when one is given (read-only).
QStringList GetUserInfo(const FolderItem& addressBook = {});
// The own card's name in the address book, else the account's full name, else the empty text.
QString GetUserNameWithoutApproval(const FolderItem& addressBook = {});
// The own card's first e-mail address in the address book, else the empty text.
QString GetUserEMailWithoutApproval(const FolderItem& addressBook = {});
// The full name of the account running the program (FullNameFromGECOS of its password entry); empty when the
// account has none.
QString AccountFullName();
// The first comma-separated field of a GECOS text, trimmed, with "&" standing for the login name capitalised.
QString FullNameFromGECOS(const QByteArray& gecos, const QByteArray& login);

} // namespace GlobalMethods
