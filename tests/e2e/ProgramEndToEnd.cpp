/*
 * Inspects the program's files and locks from outside, and builds the command line that gives it a
 * private tmpfs.
 */
#include "ProgramEndToEnd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace E2E {

QStringList entries(const QString& folder)
{
    // System lists broken symlinks too.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool wholePhoto(const QString& path, QSize size)
{
    // An unreadable file gives a null image of size 0x0, which matches no real size.
    return QImage(path).size() == size;
}

void expectWholePhotos(const QString& folder, const QStringList& names, QSize size)
{
    for (const QString& name : names)
        EXPECT_TRUE(wholePhoto(folder + QLatin1Char('/') + name, size)) << name.toStdString();
}

ino_t inode(const QString& path)
{
    struct stat info
    {
    };
    // 0 means stat failed.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool lockIsFree(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // Shared, so that it never keeps the program from a lock it takes meanwhile for long.
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

QStringList onATmpfs(
    const QString& folder, const QString& options, const QString& program, const QStringList& arguments)
{
    // sh takes the folder as $0 and the program with its arguments as $@, so spaces in them need
    // no escaping, while the options become script text. -r maps the user to root, which mount
    // needs.
    return QStringList { QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
        QStringLiteral("mount -t tmpfs -o %1 tmpfs \"$0\" && exec \"$@\"").arg(options), folder, program }
    + arguments;
}

bool tmpfsAllowed(const QString& folder)
{
    QProcess probe;
    // Exit code 0 needs unshare, mount and `true` all to succeed.
    probe.start(QStringLiteral("unshare"), onATmpfs(folder, QStringLiteral("size=64k"), QStringLiteral("true"), {}));
    return probe.waitForFinished(TestSupport::kHangGuardMs) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

} // namespace E2E
