/*
 * Finds the words for a failed adjustment by sorting the error and then replaying the picture's
 * size through crop, rotation and scaling, without touching pixels. The first step whose size
 * exceeds the budget is named; if none does, memory simply ran out.
 */
#include "engine/PreviewFailure.h"

#include "engine/PictureExtensions.h"
#include "job/SettingsRanges.h"
#include "job/TWSettings.h"
#include "platform/Exceptions.h"
#include "platform/Picture.h"
#include "platform/PictureFilters.h"

#include <new>

namespace PreviewFailure {
namespace {

bool outOfMemory(std::exception_ptr error)
{
    // An exception pointer reveals its type only when rethrown and caught. It must hold an
    // exception, as rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const OutOfMemoryException&) {
        return true;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString pixels(QSize size)
{
    return QStringLiteral("%1 x %2 pixels").arg(size.width()).arg(size.height());
}

QString tooLarge(const QString& what)
{
    return what
        + QStringLiteral(", more than a picture can have (at most %1 pixels on a side and %2 million in all).")
              .arg(Picture::kMaxSide)
              .arg(Picture::kMaxPixels / 1'000'000);
}

} // namespace

QString Reason(QSize source, const TWSettings& stored, std::exception_ptr error)
{
    if (!outOfMemory(error))
        return QStringLiteral("An unknown error occurred while adjusting the picture.");
    // The sizes the steps that change it give the picture, in the order of the adjustments.
    const TWSettings settings = SettingsRanges::Bounded(stored);
    // Each step starts from the size the one before it left, so a crop can bring a later rotation
    // back within the budget.
    QSize size = source;
    if (settings.CropEnable) {
        const QRect area = PictureExtensions::CropRectangle(settings, size.width(), size.height());
        // An empty crop leaves the size as it was, matching CropVBK, which then returns its
        // source.
        if (!area.isEmpty())
            size = area.size();
    }
    if (settings.OrientationRotationAngleEnabled) {
        size = PictureFilters::RotatedSize(size, settings.OrientationRotationAngle);
        if (!Picture::WithinBudget(size.width(), size.height()))
            return tooLarge(
                QStringLiteral("The rotation by %1° makes the picture ").arg(settings.OrientationRotationAngle)
                + pixels(size));
    }
    // With scaling off this is the size reached so far, so the last message can use it either way.
    const QSize scaled = PictureExtensions::ScaledSize(settings, size);
    if (!Picture::WithinBudget(scaled.width(), scaled.height()))
        return tooLarge(QStringLiteral("The scaling asks for ") + pixels(scaled));
    return QStringLiteral("There was not enough memory to adjust the picture (") + pixels(scaled)
        + QStringLiteral(").");
}

} // namespace PreviewFailure
