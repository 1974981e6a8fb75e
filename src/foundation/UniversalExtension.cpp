/*
 * Converts values between lists, text, property lists and variants. The functions keep no state
 * between calls and can be used in any order. URL decoding ends in the UTF-8 repair, which tags
 * untagged bytes, converts them and removes NUL characters. ArrayValueVBK and HoldsArrayVBK both
 * ask elementsOf, so they agree on which variants count as arrays.
 */
#include "foundation/UniversalExtension.h"

#include "platform/Color.h"
#include "platform/Convert.h"
#include "platform/Date.h"
#include "platform/Dictionary.h"
#include "platform/NumberText.h"
#include "platform/PlistFile.h"
#include "platform/URLCoding.h"

#include <cmath>
#include <optional>

namespace UniversalExtension {

QString JoinIntegerArrayVBK(const QList<qint32>& values, const QString& separator)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += separator;
        out += NumberText::Str(values[i]);
    }
    return out;
}

// Empty text gives an empty list rather than one element. Empty pieces in between are kept, so
// "3,,5" split at "," gives three elements.
QList<qint32> SplitIntegerArrayVBK(const QString& text, const QString& separator)
{
    QList<qint32> out;
    if (text.isEmpty())
        return out;
    // An empty separator leaves the text whole, as one number; QString::split would cut it between
    // all its characters.
    const QStringList pieces = separator.isEmpty() ? QStringList { text } : text.split(separator);
    for (const QString& piece : pieces)
        out.append(Convert::DoubleToInt32(NumberText::Val(piece)));
    return out;
}

QString ToEnglishVBK(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString DecodingFromURLVBK(const QString& text)
{
    // The kit's decoding already gives characters; the repair to UTF-8 then only drops NUL characters.
    return EnsureUTF8EncodingVBK(TaggedText(URLCoding::DecodingFromURLMBS(text).toUtf8())).ToString();
}

// Text already tagged UTF-8 comes back untouched, with any NUL characters it holds.
TaggedText EnsureUTF8EncodingVBK(const TaggedText& text)
{
    using E = TaggedText::Encoding;
    if (text.GetEncoding() == E::UTF8)
        return text;
    TaggedText out = text;
    // The first encoding that accepts the bytes wins, so the order matters. The bytes 41 00 are
    // valid UTF-8 and are tagged so, before UTF-16 is tried; removing the NUL below then leaves
    // "A".
    if (out.GetEncoding() == E::None) {
        // The system default encoding accepts every byte sequence, so the text always gets a tag here.
        for (E candidate : { E::UTF8, E::UTF16LE, E::UTF16BE, E::UTF16, E::SystemDefault }) {
            if (TaggedText::IsValid(out.Bytes(), candidate)) {
                out = out.DefineEncoding(candidate);
                break;
            }
        }
    }
    out = out.ConvertEncoding(E::UTF8);
    if (out.Bytes().contains('\0')) {
        QByteArray bytes = out.Bytes();
        bytes.replace(QByteArray(1, '\0'), QByteArray());
        out = TaggedText(bytes, E::UTF8);
    }
    return out;
}

// Pads to two digits at least: "" becomes "00", "A" becomes "0A", and longer text is returned as
// it is.
QString HexPadVBK(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("00");
    if (text.size() == 1)
        return '0' + text;
    return text;
}

// With decimals at -1 the value decides: a whole one returns early without a fraction or thousands
// separators, any other gets up to two decimals. A positive count is fixed, so 3 builds the
// pattern "-0.000"; 0 gives no fraction.
QString ToStringVBK(double value, bool thousands, int decimals)
{
    QString fraction;
    if (decimals == -1) {
        if (value == std::floor(value))
            return NumberText::Format(value, QStringLiteral("-#"));
        fraction = QStringLiteral(".##");
    } else if (decimals > 0) {
        fraction = '.' + QString(decimals, '0');
    }
    const QString whole = thousands ? QStringLiteral("-###,###,###,###,###,###,##0") : QStringLiteral("-0");
    QString out = NumberText::Format(value, whole + fraction);
    // Optional decimals can all drop out, as for 2.001 under ".##", and would leave a bare point
    // at the end.
    if (out.endsWith('.'))
        out.chop(1);
    return out;
}

// Text that does not parse, or whose top value is not an array, gives a default PlistValue.
PlistValue ToCFArrayVBK(const QString& text)
{
    const std::optional<PlistValue> parsed = PlistFile::Parse(text.toUtf8());
    if (parsed && parsed->GetKind() == PlistValue::Kind::Array)
        return *parsed;
    return {};
}

namespace {

template <typename T> QVariantList wrap(const QList<T>& items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const T& item : items)
        out.append(QVariant::fromValue(item));
    return out;
}

// The elements of the typed arrays a variant can hold; nothing for a variant that holds no array.
std::optional<QVariantList> elementsOf(const QVariant& value)
{
    // Compares exact types instead of asking whether the variant converts: Qt can turn a plain
    // string into a string list, and text would then pass for an array. An empty array still gives
    // a list, so only nullopt means no array.
    const int type = value.typeId();
    if (type == QMetaType::QVariantList)
        return value.toList();
    if (type == QMetaType::QStringList)
        return wrap(value.toStringList());
    if (type == qMetaTypeId<DictionaryList>())
        return wrap(value.value<DictionaryList>());
    if (type == qMetaTypeId<QList<int>>())
        return wrap(value.value<QList<int>>());
    if (type == qMetaTypeId<QList<qint64>>())
        return wrap(value.value<QList<qint64>>());
    if (type == qMetaTypeId<QList<double>>())
        return wrap(value.value<QList<double>>());
    if (type == qMetaTypeId<QList<float>>())
        return wrap(value.value<QList<float>>());
    if (type == qMetaTypeId<QList<bool>>())
        return wrap(value.value<QList<bool>>());
    if (type == qMetaTypeId<QList<Color>>())
        return wrap(value.value<QList<Color>>());
    if (type == qMetaTypeId<QList<Date>>())
        return wrap(value.value<QList<Date>>());
    return std::nullopt;
}

} // namespace

// A variant without an array gives an empty list, just as an empty array does; HoldsArrayVBK tells
// the two apart.
QVariantList ArrayValueVBK(const QVariant& value)
{
    std::optional<QVariantList> elements = elementsOf(value);
    if (!elements)
        return {};
    // Only a QVariantList can have arrays among its elements. A list of 1 and a QStringList
    // becomes 1 and a QVariantList, at any depth. Elements that hold no array are skipped, since
    // the recursive call would replace them with empty lists.
    if (value.typeId() == QMetaType::QVariantList) {
        for (QVariant& element : *elements)
            if (elementsOf(element))
                element = ArrayValueVBK(element);
    }
    return *elements;
}

bool HoldsArrayVBK(const QVariant& value)
{
    return elementsOf(value).has_value();
}

} // namespace UniversalExtension
