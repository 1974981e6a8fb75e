/*
 * Reads which file a path names and what state it is in from one stat call, so the fields of an
 * identity belong to one moment.
 */
#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> FileIdentity::Of(const QString& path, Look look)
{
    struct stat st
    {
    };
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || (look.throughLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0
        || (look.regularOnly && !S_ISREG(st.st_mode)))
        return std::nullopt;
    return FileIdentity { quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec };
}
