/*
 * Builds the dictionary forms that tests load into a settings record or compare with its export.
 * The changed form is derived from the table of defaults entry by entry, so a key added to the
 * table gets a changed value too. Failure messages print a record through the same dictionary
 * form.
 */
#include "TWSettingsSamples.h"

#include <limits>

namespace TWSettingsSamples {

const QList<Entry>& defaultForm()
{
    // The stored types matter as much as the values: a plain 0 is an Int, the colour a UInt, and
    // everyFieldChanged() switches on them. The order decides which sample number a field gets.
    static const QList<Entry> entries = {
        { "AspectLock", false },
        { "SepiaEnabled", false },
        { "CropLeft", 0 },
        { "CropTop", 0 },
        { "HueDegreeChange", 180 },
        { "ContrastPercentage", 100 },
        { "BackgroundColor", quint32(0x00FFFFFF) },
        { "ColorInvert", false },
        { "HueDegreeChangeEnabled", false },
        { "SaturationPercentage", 100 },
        { "CropRight", 0 },
        { "NewFormatJPEGJPEGQuality", 75 },
        { "NewFormatUnchangedGIFAnimations", false },
        { "OrientationFlipHoriz", false },
        { "OrientationRotationAngle", 0 },
        { "CropBottom", 0 },
        { "SepiaPercentage", 100 },
        { "BrightnessPercentage", 100 },
        { "BackgroundMode", 0 },
        { "NewFormatUnchangedJPEGQuality", 75 },
        { "OrientationRotationAngleEnabled", false },
        { "CropEnable", false },
        { "NewFormatGIFGIFAnimations", false },
        { "NewFormatKind", 0 },
        { "OrientationFlipVert", false },
        { "ScaleNewWidth", 100 },
        { "AutoLevelEnabled", false },
        { "ScaleNewHeight", 100 },
        { "Name", QString() },
        { "UniqueID", QString() },
        { "ScaleMode", 0 },
        { "CropMode", 0 },
        { "BlurEnabled", false },
        { "BlurRadius", 5 },
        { "SharpenEnabled", false },
        { "SharpenRadius", 0 },
        { "SharpenSigma", 1 },
        { "ScaleWidthEnabled", false },
        { "ScaleHeightEnabled", false },
        { "RenameEnabled", false },
        { "RenamePrependage", 0 },
        { "RenameAppendage", 1 },
        { "RenameFileName", QString("image ") },
        { "BlurSigma", 1 },
        { "UseWebSafeFileNames", false },
    };
    return entries;
}

Dictionary everyFieldChanged()
{
    // None of these equals an integer default in the table (0, 1, 5, 75, 100, 180), so every
    // integer field really changes.
    const qint32 ints[] = { 500, 99, -1, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), 7 };
    Dictionary d;
    int i = 0;
    for (const Entry& e : defaultForm()) {
        QVariant v;
        switch (e.value.typeId()) {
        case QMetaType::Bool:
            v = !e.value.toBool();
            break;
        case QMetaType::Int:
            // CropLeft, the first integer, takes 500; CropRight, the sixth, takes 7; the next
            // starts again at 500. Strings advance the counter too.
            v = ints[i++ % std::size(ints)];
            break;
        case QMetaType::UInt:
            v = quint32(0xFF123456);
            break; // a colour with its transparency byte set
        default:
            v = QString("%1 é/%2").arg(e.key).arg(i++);
            break;
        }
        d.SetValue(QString(e.key), v);
    }
    // Set after the loop so that tests can name these two numbers whatever the table's order. The
    // cycle alone would leave ContrastPercentage at the Int32 minimum.
    d.SetValue("ContrastPercentage", 500);
    d.SetValue("NewFormatKind", 99);
    return d;
}

} // namespace TWSettingsSamples

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TWSettings, outside TWSettingsSamples.
void PrintTo(const TWSettings& settings, std::ostream* os)
{
    const Dictionary form = settings.ExportAsDictionary();
    for (const Dictionary::Entry& e : form.Entries())
        *os << qPrintable(e.key.toString()) << '=' << qPrintable(e.value.toString()) << ' ';
}
