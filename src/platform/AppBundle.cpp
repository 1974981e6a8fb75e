/*
 * Finds the folder the program runs from and answers questions about the bundle. An override held
 * in the seam wins over the executable's folder, and it is looked up on every call, so a
 * replacement takes effect at once.
 */
#include "platform/AppBundle.h"

#include <QCoreApplication>

#include <unistd.h>

namespace {

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Used before an application object exists. readlink adds no terminating null, so the length
    // it returns bounds the string; the last path part is then dropped, and a failure gives an
    // empty string.
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QString::fromLocal8Bit(buffer, n).section('/', 0, -2) : QString();
}
} // namespace

Seam<FolderItem>& AppBundle::overrideSeam()
{
    static Seam<FolderItem> seam;
    return seam;
}

FolderItem AppBundle::BundleFolder()
{
    if (FolderItem folder = overrideSeam().Get())
        return folder;
    return FolderItem(executableFolder());
}

ScopedBundleFolder::ScopedBundleFolder(const FolderItem& folder)
    : Scoped(AppBundle::overrideSeam(), folder)
{
}

FolderItem AppBundle::ResourcesFolder() const
{
    return m_folder ? m_folder.Child(QStringLiteral("Resources")) : FolderItem();
}

QString AppBundle::InfoValue(const QString& key) const
{
    if (key == QLatin1String("CFBundleName") || key == QLatin1String("kCFBundleNameKey"))
        return Name();
    if (key == QLatin1String("CFBundleIdentifier"))
        return Identifier();
    if (key == QLatin1String("CFBundleShortVersionString") || key == QLatin1String("CFBundleVersion"))
        return ShortVersion();
    return {};
}

QString AppBundle::ShortVersion()
{
    return QStringLiteral(TARNWICK_VERSION);
}
