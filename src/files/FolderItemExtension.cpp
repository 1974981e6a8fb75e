/*
 * Splits and shortens file names, finds support files and program folders, and converts between
 * path texts and folder items. The functions that take off an extension share extensionDot, so
 * they agree on where it begins. Lookups walk down with GetSubFolderItem, and the bundle ones
 * reach it through searchBundle, which tries several folders. Both of these turn a standard
 * exception into a nil item, so callers see a failed lookup as a result to test.
 */
#include "files/FolderItemExtension.h"

#include "platform/SystemLog.h"

#include <QDir>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <stdexcept>

namespace FolderItemExtension {

namespace {

// Where the name has its extension dot; -1 when it has none (no dot, or a single leading one).
qsizetype extensionDot(const QString& name)
{
    // The last dot decides: "archive.tar.gz" gives 11, and "name." gives 4, so its extension is
    // the bare dot.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0 || (dot == 0 && name.count('.') == 1))
        return -1;
    return dot;
}

// The bundle search of support files and frameworks: `kind` is "Resources" or "Frameworks".
FolderItem searchBundle(const QString& kind, const QStringList& names)
{
    try {
        const FolderItem bundle = AppBundle::BundleFolder();
        if (!bundle)
            return {};
        const FolderItem parent = bundle.Parent();
        const FolderItem candidates[] = {
            GetSubFolderItem(bundle, { kind }),
            parent ? GetSubFolderItem(parent, { QStringLiteral("Internals"), kind }) : FolderItem(),
            parent,
        };
        FolderItem result;
        for (const FolderItem& candidate : candidates) {
            // A result that does not exist does not end the search: the next existing candidate
            // overwrites it. The order of the array is therefore the priority, and only an item
            // really present stops later folders from being tried.
            if (!candidate || !candidate.Exists() || (result && result.Exists()))
                continue;
            result = GetSubFolderItem(candidate, names);
        }
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

QString homePath()
{
    return QDir::homePath();
}

} // namespace

QString FileExtension(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot);
}

QString FileNameWithoutExtension(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString FileNameWithNewExtension(const QString& name, const QString& newExtension)
{
    // The budget is what the extension leaves: ".jpeg" takes 5 bytes, so the base may have 250. At
    // 0 or below the base is dropped and the extension stands alone.
    const int budget = kMaxNameBytes - int(newExtension.toUtf8().size());
    const QString base = budget > 0 ? CutToUTF8Bytes(FileNameWithoutExtension(name), budget) : QString();
    return base + newExtension;
}

QString CutToUTF8Bytes(const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // `kept` is the end of the last cluster that fitted, and `bytes` also counts the one being
    // tried. For "aé" and a limit of 2, "a" makes 1 and "é" makes 3, so the loop stops and "a" is
    // returned.
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        bytes += QStringView(text).sliced(kept, next - kept).toUtf8().size();
        if (bytes > maxBytes)
            break;
        kept = next;
    }
    return text.left(kept);
}

FolderItem GetSubFolderItem(const FolderItem& base, const QStringList& names)
{
    try {
        FolderItem item = base;
        for (const QString& name : names) {
            // Tested before each step, so Child is not called on a nil base or after a step that
            // gave nil.
            if (!item)
                return {};
            item = item.Child(name);
        }
        if (!item)
            return {};
        // With no names the item is `base` itself, so here the folder above `base` must exist.
        const FolderItem parent = item.Parent();
        return parent && parent.Exists() ? item : FolderItem();
    } catch (const std::exception&) {
        return {};
    }
}

FolderItem GetLocalSupportFileVBK(bool userData, const QStringList& names)
{
    if (!userData)
        return searchBundle(QStringLiteral("Resources"), names);
    const FolderItem applicationData(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // The inner walk needs the data folder to exist, the outer one the folder just above the last
    // name. With one name that is the program's own folder, so the result is nil until that folder
    // has been made.
    return GetSubFolderItem(GetSubFolderItem(applicationData, { AppBundle::Identifier() }), names);
}

// The program's folder in an XDG base folder: the variable's folder, else `fallback` under the home folder (the
// base-directory rules ignore a relative path).
static QString baseFolderPath(const char* variable, const QString& fallback)
{
    // An unset variable reads as an empty text, so unset and empty both take the fallback.
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = homePath() + fallback;
    return base + u'/' + AppBundle::Identifier();
}

QString StateFolderPath()
{
    return baseFolderPath("XDG_STATE_HOME", QStringLiteral("/.local/state"));
}

QString CacheFolderPath()
{
    return baseFolderPath("XDG_CACHE_HOME", QStringLiteral("/.cache"));
}

FolderItem GetFramework(const QString& name)
{
    return searchBundle(QStringLiteral("Frameworks"), { name });
}

QString UnixPathVBK(const FolderItem& file, bool abbreviate)
{
    const QString path = file ? file.NativePath() : QString();
    if (path.isEmpty()) {
        SystemLog::Log(QStringLiteral("Failed to get UNIX path for file: ") + path);
        return {};
    }
    if (!abbreviate)
        return path;
    const QString home = homePath();
    // An empty home must be ruled out first, because every path starts with an empty text.
    if (home.isEmpty() || !QFileInfo(home).isDir() || !path.startsWith(home))
        return path;
    // Only the home part is removed, so its following slash stays: with home "/home/user",
    // "/home/user/a.txt" gives "~/a.txt".
    return '~' + path.mid(home.size());
}

QString PathToAbsoluteVBK(const QString& path)
{
    return path.startsWith('~') ? homePath() + path.mid(1) : path;
}

FolderItem PathToFolderItemVBK(const QString& path)
{
    // Expansion comes before the test, since "~/a.txt" does not itself start with a slash.
    const QString absolute = PathToAbsoluteVBK(path);
    return absolute.startsWith('/') ? FolderItem(absolute) : FolderItem();
}

AppBundle BundleVBK(const FolderItem& folder)
{
    return AppBundle(folder);
}

} // namespace FolderItemExtension
