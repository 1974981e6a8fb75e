#include "platform/MagickSetup.h"

#include "platform/SystemLog.h"

#include <Magick++.h>

#include <QByteArray>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace MagickSetup {

QString PolicyFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return QString::fromStdString((executable.parent_path() / "Resources" / "magick").string());
}

void Initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString policyFolder = PolicyFolder();
        if (!QFileInfo::exists(policyFolder + QStringLiteral("/policy.xml")))
            SystemLog::Log(
                QStringLiteral("ImageMagick policy missing in %1: the system's limits apply").arg(policyFolder));
        const QByteArray folder = policyFolder.toLocal8Bit();
        ::setenv("MAGICK_CONFIGURE_PATH", folder.constData(), 1);
        Magick::InitializeMagick(folder.constData());
    });
}

} // namespace MagickSetup
