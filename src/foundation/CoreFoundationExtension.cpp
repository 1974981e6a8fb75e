/*
 * Converts values between QVariant and PlistValue in both directions, and renders a property-list
 * object as text. Both converters choose by exact kind and call themselves for the contents of
 * dictionaries and arrays. On the way out a null PlistValue means "no form", and the container
 * loops test for it to drop an element. The two directions are not mirror images: a property-list
 * date becomes a Date, yet a Date has no way back, and a Float returns as a Double. Nothing is
 * shared between calls.
 */
#include "foundation/CoreFoundationExtension.h"

#include "foundation/UniversalExtension.h"
#include "platform/Dictionary.h"
#include "platform/NumberText.h"
#include "platform/PlistFile.h"
#include "platform/Presenter.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace CoreFoundationExtension {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the origin of property-list dates.
constexpr qint64 kAbsoluteEpoch = 978307200;

} // namespace

// Compares type ids instead of asking whether a conversion is possible, so a text such as "1"
// stays a text and never turns into a number. PlistValue and Dictionary are tested outside the
// switch because ids of registered types are not constants usable as case labels.
PlistValue ValueAsCFVBK(const QVariant& value)
{
    const int type = value.typeId();
    if (type == qMetaTypeId<PlistValue>())
        return value.value<PlistValue>();
    switch (type) {
    case QMetaType::Bool:
        return PlistValue::Boolean(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return PlistValue::Real(value.toDouble());
    case QMetaType::Int:
        return PlistValue::Integer(value.toInt());
    // Kept apart from Int so that values above 2147483647 stay positive: 4278190080 is stored as
    // that number, and ValueAsFwVBK later gives it back as an Int64.
    case QMetaType::UInt: // a packed colour of a preset
        return PlistValue::Integer(value.toUInt());
    case QMetaType::QString:
        return PlistValue::String(value.toString());
    case QMetaType::QByteArray:
        return PlistValue::Data(value.toByteArray());
    default:
        break;
    }
    if (type == qMetaTypeId<Dictionary>()) {
        const Dictionary dict = value.value<Dictionary>();
        PlistValue::DictItems entries;
        entries.reserve(size_t(dict.Count()));
        for (const Dictionary::Entry& e : dict.Entries()) {
            PlistValue converted = ValueAsCFVBK(e.value);
            // This test precedes the key check, so an entry that is dropped does not claim its
            // key; a later entry with the same key text can still be taken.
            if (converted.IsNull())
                continue;
            // Property-list keys are texts, so different keys may meet here: the number 1 and the
            // text "1" both become "1", and the entry met first stays.
            const QString key = NumberText::CStr(e.key);
            const bool taken
                = std::any_of(entries.begin(), entries.end(), [&](const auto& x) { return x.first == key; });
            if (!taken)
                entries.emplace_back(key, std::move(converted));
        }
        return PlistValue::Dictionary(std::move(entries));
    }
    if (UniversalExtension::HoldsArrayVBK(value)) {
        // An element without a property-list form is skipped; the rest of the array is kept.
        PlistValue::ArrayItems items;
        for (const QVariant& element : UniversalExtension::ArrayValueVBK(value)) {
            PlistValue converted = ValueAsCFVBK(element);
            if (!converted.IsNull())
                items.push_back(std::move(converted));
        }
        return PlistValue::Array(std::move(items));
    }
    return {};
}

QVariant ValueAsFwVBK(const PlistValue& object)
{
    switch (object.GetKind()) {
    case PlistValue::Kind::String:
        return object.StringValue();
    case PlistValue::Kind::Integer: {
        const qint64 v = object.IntegerValue();
        // 2147483647 still comes back as Int32, while 2147483648 keeps its 64 bits. Callers that
        // test type ids must therefore expect both Int and LongLong.
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return QVariant(qint32(v));
        return QVariant(v);
    }
    case PlistValue::Kind::Real:
        return object.RealValue();
    case PlistValue::Kind::Boolean:
        return object.BoolValue();
    case PlistValue::Kind::Dictionary: {
        Dictionary dict;
        for (const auto& [key, item] : object.Entries())
            dict.SetValue(key, ValueAsFwVBK(item));
        return QVariant::fromValue(dict);
    }
    case PlistValue::Kind::Array: {
        QVariantList list;
        list.reserve(qsizetype(object.Items().size()));
        for (const PlistValue& item : object.Items())
            list.append(ValueAsFwVBK(item));
        return list;
    }
    case PlistValue::Kind::Date:
        // The kind is already known to be Date, the one kind for which ToFwDateVBK returns a
        // value, so the optional may be dereferenced.
        return QVariant::fromValue(*ToFwDateVBK(object));
    case PlistValue::Kind::Data:
        return object.DataValue();
    case PlistValue::Kind::Null:
        break;
    }
    return {};
}

std::optional<Date> ToFwDateVBK(const PlistValue& date)
{
    if (date.GetKind() != PlistValue::Kind::Date)
        return std::nullopt;
    // Rounding down, not towards zero, keeps dates before 2001 in their own second: -0.5 becomes
    // -1 and so 978307199, the last second of 2000.
    const auto unix = qint64(std::floor(date.AbsoluteTime())) + kAbsoluteEpoch;
    return Date(double(unix) + Date::kEpochDelta, 0);
}

QString ToStringVBK(const PlistValue& object, const QString& /*text*/, bool showFailure, bool bracketTypeName)
{
    switch (object.GetKind()) {
    case PlistValue::Kind::String:
        return object.StringValue();
    case PlistValue::Kind::Real:
        return UniversalExtension::ToStringVBK(object.RealValue(), false, -1);
    case PlistValue::Kind::Integer:
        return NumberText::Str(object.IntegerValue());
    case PlistValue::Kind::Boolean:
        return UniversalExtension::ToEnglishVBK(object.BoolValue());
    case PlistValue::Kind::Date:
        return ToFwDateVBK(object)->SQLDateTime();
    case PlistValue::Kind::Data: {
        QStringList groups;
        // Without the cast to uchar, a byte from 0x80 up could be taken as a negative number. Byte
        // 10 gives "a", then "A", and is padded to "0A".
        for (const char byte : object.DataValue())
            groups.append(UniversalExtension::HexPadVBK(QString::number(uchar(byte), 16).toUpper()));
        return groups.join(' ');
    }
    default:
        break;
    }
    // Dictionaries, arrays and null arrive here. The message shows at most 512 characters of the
    // XML, and the function still returns its result afterwards.
    if (showFailure) {
        const QString xml = QString::fromUtf8(PlistFile::Write(object)).left(512);
        Presenter::ShowMessage(QStringLiteral("CFObjectMBS.ToStringVBK() was not able to convert an object to a "
                                              "string.\n\nType: %1\nType ID: %2\nXML: %3")
                                   .arg(object.TypeDescription(), NumberText::Str(object.TypeID()), xml));
    }
    return bracketTypeName ? '[' + object.TypeDescription() + ']' : QString();
}

} // namespace CoreFoundationExtension
