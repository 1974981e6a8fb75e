#include "platform/AppBundle.h"

#include <QCoreApplication>

#include <mutex>
#include <unistd.h>

namespace {
std::mutex g_mutex;
FolderItem g_override;

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QString::fromLocal8Bit(buffer, n).section('/', 0, -2) : QString();
}
} // namespace

FolderItem AppBundle::BundleFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_override)
            return g_override;
    }
    return FolderItem(executableFolder());
}

void AppBundle::OverrideBundleFolder(const FolderItem& folder)
{
    std::lock_guard lock(g_mutex);
    g_override = folder;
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
