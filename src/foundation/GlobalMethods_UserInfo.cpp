#include "foundation/AddressBookDatabase.h"
#include "foundation/GlobalMethods.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

// The account and cloud preferences of other system components and the system's own address book, which the
// user's name and address are also looked up in elsewhere, do not exist here: those sources yield nothing.
namespace GlobalMethods {

QString AccountFullName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1 << 20)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_gecos)
        return {};
    return FullNameFromGECOS(found->pw_gecos, found->pw_name ? found->pw_name : "");
}

QString FullNameFromGECOS(const QByteArray& gecos, const QByteArray& login)
{
    QString name = QString::fromLocal8Bit(gecos).section(',', 0, 0).trimmed();
    if (name.contains('&')) {
        QString capitalised = QString::fromLocal8Bit(login);
        if (!capitalised.isEmpty())
            capitalised[0] = capitalised.at(0).toUpper();
        name.replace('&', capitalised);
    }
    return name;
}

QString GetUserNameWithoutApproval(const FolderItem& addressBook)
{
    const QString cardName = AddressBookDatabase::OwnName(addressBook);
    if (!cardName.isEmpty())
        return cardName;
    return AccountFullName();
}

QString GetUserEMailWithoutApproval(const FolderItem& addressBook)
{
    return AddressBookDatabase::OwnEMail(addressBook);
}

QStringList GetUserInfo(const FolderItem& addressBook)
{
    const QString name = GetUserNameWithoutApproval(addressBook);
    return { name, GetUserEMailWithoutApproval(addressBook) };
}

} // namespace GlobalMethods
