/*
 * Makes a file's icon into a 1x and 2x pair by asking the icon source held in one seam for each
 * size, with the fallback's own members filling in for sizes it does not deliver.
 */
#include "graphics/ExtensionGraphics.h"

#include "graphics/PictureVBK.h"
#include "platform/Exceptions.h"
#include "platform/FolderItem.h"
#include "platform/PictureOps.h"

namespace ExtensionGraphics {
namespace {

Seam<IconSource>& iconSeam()
{
    static Seam<IconSource> seam;
    return seam;
}

} // namespace

PictureVBKRef IconRetinaVBK(
    const FolderItem* file, int size, const PictureVBKRef& fallback, bool iconFlag, int iconMethod)
{
    if (!file || file->IsNil())
        throw NilObjectException(QStringLiteral("The file is nil"));
    if (!file->Exists())
        return fallback;
    const IconSource source = iconSeam().Get();
    PictureRef icon = source ? source(*file, size, iconFlag, iconMethod) : nullptr;
    PictureRef icon2x = source ? source(*file, 2 * size, iconFlag, iconMethod) : nullptr;
    if (fallback) {
        if (!icon)
            icon = PictureOps::CloneMBS(Checked(fallback->Pic));
        if (!icon2x)
            icon2x = PictureOps::CloneMBS(Checked(fallback->Pic2x));
    }
    // A 2x icon on its own is dropped here; a missing 2x one is no obstacle, as PictureVBK's
    // constructor doubles the 1x one.
    if (!icon)
        return fallback;
    return std::make_shared<PictureVBK>(std::move(icon), std::move(icon2x));
}

} // namespace ExtensionGraphics

ScopedIconSource::ScopedIconSource(ExtensionGraphics::IconSource source)
    : Scoped(ExtensionGraphics::iconSeam(), std::move(source))
{
}
