/*
 * Points ImageMagick at the policy folder twice: through the environment while the program loads,
 * then through Initialize, which hands over the same folder. The two Abandon functions hang a
 * check on ImageMagick's progress monitor, and Reason shortens its messages.
 */
#include "platform/MagickSetup.h"

#include "platform/SystemLog.h"

#include <Magick++.h>

#include <QByteArray>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

// Set while the program loads, before main and so before any other thread runs: setenv while another thread reads
// the environment (libjpeg reads it for every decoder it makes) may crash that thread.
[[maybe_unused]] const bool g_policyPathSet = [] {
    ::setenv("MAGICK_CONFIGURE_PATH", MagickSetup::PolicyFolder().toLocal8Bit().constData(), 1);
    return true;
}();

} // namespace

namespace MagickSetup {

QString PolicyFolder()
{
    // With the error code passed, a failed read does not throw but gives an empty path; the folder
    // is then the relative Resources/magick.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return QString::fromStdString((executable.parent_path() / "Resources" / "magick").string());
}

void Initialize()
{
    static std::once_flag once;
    // A thread that calls while another is still initialising waits here until that is done.
    std::call_once(once, [] {
        const QString policyFolder = PolicyFolder();
        if (!QFileInfo::exists(policyFolder + QStringLiteral("/policy.xml")))
            SystemLog::Log(
                QStringLiteral("ImageMagick policy missing in %1: the system's limits apply").arg(policyFolder));
        Magick::InitializeMagick(policyFolder.toLocal8Bit().constData());
    });
}

namespace {

MagickCore::MagickBooleanType askCheck(
    const char*, MagickCore::MagickOffsetType, MagickCore::MagickSizeType, void* check)
{
    return Interruption::Requested(*static_cast<const Interruption::Check*>(check)) ? MagickCore::MagickFalse
                                                                                    : MagickCore::MagickTrue;
}

void* clientData(const Interruption::Check* check)
{
    // The monitor takes only a plain void pointer; askCheck casts it back to const, so the check
    // is not changed through it.
    return const_cast<Interruption::Check*>(check);
}

} // namespace

void AbandonReadWhen(MagickCore::ImageInfo* info, const Interruption::Check* check)
{
    MagickCore::SetImageInfoProgressMonitor(info, askCheck, clientData(check));
}

void AbandonWriteWhen(MagickCore::Image* image, const Interruption::Check* check)
{
    MagickCore::SetImageProgressMonitor(image, askCheck, clientData(check));
}

QString Reason(const char* message)
{
    QString text = QString::fromLocal8Bit(message);
    // Only a prefix without a space is cut: in "tarnwick: improper image header" the colon is at
    // 8, so 10 characters go.
    if (const qsizetype colon = text.indexOf(QStringLiteral(": ")); colon > 0 && !text.left(colon).contains(u' '))
        text.remove(0, colon + 2);
    // Each cut works on what the one before left; a tail at position 0 is kept, so the cut never
    // empties the reason.
    for (const QString& tail : { QStringLiteral(" `"), QStringLiteral(" @ "), QStringLiteral(" (") })
        if (const qsizetype at = text.indexOf(tail); at > 0)
            text.truncate(at);
    return text;
}

} // namespace MagickSetup
