#pragma once

#include "platform/Date.h"
#include "platform/PlistValue.h"

#include <QString>
#include <QVariant>

#include <optional>

// Conversion between the program's values (QVariant with strict types, Dictionary, arrays) and property-list
// objects. A null PlistValue stands for nil.
namespace CoreFoundationExtension {

// The property-list form of a value: Booleans, Double, Int32, unsigned 32-bit, Single, texts, byte arrays, arrays
// (elements without a form are skipped) and Dictionary (entries without a form are left out; of two keys with the same
// text the first counts). A variant that holds a PlistValue gives that value. Dates, Int64, colours and other
// objects have no form.
PlistValue ValueAsCFVBK(const QVariant& value);

// The value of a property-list object: a text, Int32 (Int64 when the stored integer does not fit), Double,
// Boolean, Date (through ToFwDateVBK), bytes, a Dictionary with text keys or a QVariantList. Nil gives an
// invalid QVariant.
QVariant ValueAsFwVBK(const PlistValue& object);

// The instant of a property-list date as a Date in GMT (offset 0), whole seconds; nothing for another kind.
std::optional<Date> ToFwDateVBK(const PlistValue& date);

// The text form: strings, numbers ("3", "2.5"), "Yes"/"No", dates as SQL date-time, data as two-digit hex
// groups joined by " ". Other kinds give the empty text, or "[" type "]" with bracketTypeName; showFailure
// also tells the user. `text` has no effect.
QString ToStringVBK(
    const PlistValue& object, const QString& text = {}, bool showFailure = false, bool bracketTypeName = false);

} // namespace CoreFoundationExtension
