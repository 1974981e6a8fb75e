/*
 * Converts a settings record to and from a dictionary. forEachField() is the one table of keys and
 * members, and both directions walk it: a field added there is written and read, and one left out
 * is silently neither. The member's type picks the toVariant() or fromVariant() overload, so a
 * field of a new type needs one of each.
 */
#include "job/TWSettings.h"

#include <limits>
#include <type_traits>

#include "platform/Convert.h"

namespace {

// Calls f(key, member) for every field; the key is the field's name, which is the stored format.
template <class F> void forEachField(F&& f)
{
    // The members differ in type, so f must accept pointers to bool, qint32, Color and QString
    // members; both callers pass a generic lambda.
    f(u"AspectLock", &TWSettings::AspectLock);
    f(u"SepiaEnabled", &TWSettings::SepiaEnabled);
    f(u"CropLeft", &TWSettings::CropLeft);
    f(u"CropTop", &TWSettings::CropTop);
    f(u"HueDegreeChange", &TWSettings::HueDegreeChange);
    f(u"ContrastPercentage", &TWSettings::ContrastPercentage);
    f(u"BackgroundColor", &TWSettings::BackgroundColor);
    f(u"ColorInvert", &TWSettings::ColorInvert);
    f(u"HueDegreeChangeEnabled", &TWSettings::HueDegreeChangeEnabled);
    f(u"SaturationPercentage", &TWSettings::SaturationPercentage);
    f(u"CropRight", &TWSettings::CropRight);
    f(u"NewFormatJPEGJPEGQuality", &TWSettings::NewFormatJPEGJPEGQuality);
    f(u"NewFormatUnchangedGIFAnimations", &TWSettings::NewFormatUnchangedGIFAnimations);
    f(u"OrientationFlipHoriz", &TWSettings::OrientationFlipHoriz);
    f(u"OrientationRotationAngle", &TWSettings::OrientationRotationAngle);
    f(u"CropBottom", &TWSettings::CropBottom);
    f(u"SepiaPercentage", &TWSettings::SepiaPercentage);
    f(u"BrightnessPercentage", &TWSettings::BrightnessPercentage);
    f(u"BackgroundMode", &TWSettings::BackgroundMode);
    f(u"NewFormatUnchangedJPEGQuality", &TWSettings::NewFormatUnchangedJPEGQuality);
    f(u"OrientationRotationAngleEnabled", &TWSettings::OrientationRotationAngleEnabled);
    f(u"CropEnable", &TWSettings::CropEnable);
    f(u"NewFormatGIFGIFAnimations", &TWSettings::NewFormatGIFGIFAnimations);
    f(u"NewFormatKind", &TWSettings::NewFormatKind);
    f(u"OrientationFlipVert", &TWSettings::OrientationFlipVert);
    f(u"ScaleNewWidth", &TWSettings::ScaleNewWidth);
    f(u"AutoLevelEnabled", &TWSettings::AutoLevelEnabled);
    f(u"ScaleNewHeight", &TWSettings::ScaleNewHeight);
    f(u"Name", &TWSettings::Name);
    f(u"UniqueID", &TWSettings::UniqueID);
    f(u"ScaleMode", &TWSettings::ScaleMode);
    f(u"CropMode", &TWSettings::CropMode);
    f(u"BlurEnabled", &TWSettings::BlurEnabled);
    f(u"BlurRadius", &TWSettings::BlurRadius);
    f(u"SharpenEnabled", &TWSettings::SharpenEnabled);
    f(u"SharpenRadius", &TWSettings::SharpenRadius);
    f(u"SharpenSigma", &TWSettings::SharpenSigma);
    f(u"ScaleWidthEnabled", &TWSettings::ScaleWidthEnabled);
    f(u"ScaleHeightEnabled", &TWSettings::ScaleHeightEnabled);
    f(u"RenameEnabled", &TWSettings::RenameEnabled);
    f(u"RenamePrependage", &TWSettings::RenamePrependage);
    f(u"RenameAppendage", &TWSettings::RenameAppendage);
    f(u"RenameFileName", &TWSettings::RenameFileName);
    f(u"BlurSigma", &TWSettings::BlurSigma);
    f(u"UseWebSafeFileNames", &TWSettings::UseWebSafeFileNames);
}

// Picks out numbers held as floating point, which need a range check before they become an
// integer.
bool isReal(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The colour's stored form: its packed 32 bits as an unsigned integer (white is 0x00FFFFFF).
quint32 Color2Integer(Color c)
{
    return c.value;
}

Color Integer2Color(quint32 packed)
{
    return Color(packed);
}

QVariant toVariant(bool v)
{
    return v;
}
QVariant toVariant(qint32 v)
{
    return int(v);
}
QVariant toVariant(const QString& v)
{
    return v;
}
QVariant toVariant(Color v)
{
    return Color2Integer(v);
}

void fromVariant(const QVariant& v, bool& out)
{
    out = v.toBool();
}

void fromVariant(const QVariant& v, qint32& out)
{
    // Text is read as a double because "12.5" read straight as an integer would give 0. Text that
    // is no number gives 0.
    if (isReal(v) || v.typeId() == QMetaType::QString) {
        out = Convert::DoubleToInt32(v.toDouble());
        return;
    }
    // Read as 64 bits first and then held to the qint32 range, so a stored 3000000000 becomes
    // 2147483647 and does not wrap to a negative number.
    const qint64 wide = v.toLongLong();
    constexpr qint64 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    out = qint32(qBound(lo, wide, hi));
}

void fromVariant(const QVariant& v, QString& out)
{
    out = v.toString();
}

// Keeps the low 32 bits of an integer, so a packed colour that a store handed back as a negative Int32 (or as an
// Int64) is still the same colour.
void fromVariant(const QVariant& v, Color& out)
{
    if (isReal(v)) {
        const double d = v.toDouble();
        // A real within the unsigned 32-bit range converts directly: 16777215.0 gives 0x00FFFFFF.
        // The rest, NaN included since it fails both comparisons, goes through DoubleToInt32(),
        // because casting an out-of-range double to quint32 is undefined.
        out = Integer2Color(d >= 0 && d < 4294967296.0 ? quint32(d) : quint32(Convert::DoubleToInt32(d)));
        return;
    }
    // A stored -16777216 becomes 0xFF000000; holding it to the unsigned range would give 0,
    // another colour.
    out = Integer2Color(quint32(v.toLongLong()));
}

} // namespace

TWSettings::TWSettings(const Dictionary& dictionary)
{
    LoadDictionary(dictionary, false);
}

Dictionary TWSettings::ExportAsDictionary() const
{
    Dictionary d;
    // Fields at their default are written too, so changing a default later leaves exported presets
    // as they were.
    forEachField([&](QStringView key, auto member) { d.SetValue(key.toString(), toVariant(this->*member)); });
    return d;
}

void TWSettings::LoadDictionary(const Dictionary& dictionary, bool keepIdentity)
{
    // Must come from the default constructor: the dictionary constructor calls this function and
    // would re-enter this initialisation.
    static const TWSettings defaults;
    forEachField([&](QStringView key, auto member) {
        // Only QString members can be compared with the pointers to Name and UniqueID, so the test
        // is compiled for that type alone.
        if constexpr (std::is_same_v<decltype(member), QString TWSettings::*>) {
            if (keepIdentity && (member == &TWSettings::Name || member == &TWSettings::UniqueID))
                return;
        }
        // The default is put into its stored form before the look-up, so a missing ScaleNewWidth
        // arrives as 100 and is converted just like a stored 100.
        fromVariant(dictionary.Value(key.toString(), toVariant(defaults.*member)), this->*member);
    });
}
