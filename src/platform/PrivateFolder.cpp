#include "platform/PrivateFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

FolderPrivacy PrivacyOf(const QString& folder)
{
    struct stat st;
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)
        || st.st_uid != ::geteuid())
        return FolderPrivacy::NotUsable;
    return (st.st_mode & 077) == 0 ? FolderPrivacy::Private : FolderPrivacy::OpenToOthers;
}
