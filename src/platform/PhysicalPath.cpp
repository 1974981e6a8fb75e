/*
 * Walks an absolute path step by step and asks the file system only where a ".." makes the answer
 * depend on links. Clean gathers the plain steps in `done`; at a ".." it hands them to
 * physicalParent, which resolves the links and gives back the parent to go on from. A path without
 * such a step never touches the disk.
 */
#include "platform/PhysicalPath.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdlib>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace PhysicalPath {
namespace {

bool statOf(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The parent of the folder at `path` as the kernel finds it; nothing when `path` names no folder.
std::optional<QString> physicalParent(const QString& path)
{
    // realpath allocates its answer with malloc when given no buffer, hence std::free.
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(QFile::encodeName(path).constData(), nullptr), &std::free);
    struct stat folder
    {
    };
    if (!real || ::stat(real.get(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return std::nullopt;
    const QString physical = parentOf(QFile::decodeName(real.get()));
    const QString lexical = parentOf(path);
    struct stat a
    {
    }, b {};
    // One device and inode means one folder, so the given spelling can stay. With /here/link
    // leading to /elsewhere/sub the two parents differ, and /elsewhere is returned.
    const bool same = statOf(physical, a) && statOf(lexical, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return same ? lexical : physical;
}

} // namespace

QString Clean(const QString& absolutePath)
{
    if (!absolutePath.contains(QLatin1String("..")))
        return QDir::cleanPath(absolutePath);
    // A name such as "a..b" holds the letters but is no parent step; only whole steps count.
    const QStringList steps = absolutePath.split(u'/', Qt::SkipEmptyParts);
    if (!steps.contains(QStringLiteral("..")))
        return QDir::cleanPath(absolutePath);
    QString done; // "" is the root
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString& step = steps[i];
        if (step == u'.')
            continue;
        if (step != QStringLiteral("..")) {
            done += u'/' + step;
            continue;
        }
        if (done.isEmpty())
            continue; // the root is its own parent
        const std::optional<QString> parent = physicalParent(done);
        if (!parent)
            return done + u'/' + steps.mid(i).join(u'/');
        // The root goes back to "", or the next step would follow two slashes.
        done = *parent == QStringLiteral("/") ? QString() : *parent;
    }
    return done.isEmpty() ? QStringLiteral("/") : done;
}

} // namespace PhysicalPath
