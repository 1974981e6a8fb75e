#pragma once

#include "platform/PlistValue.h"
#include "platform/TaggedText.h"

#include <QList>
#include <QString>
#include <QVariant>

// Small value conversions that the whole library shares. Stateless; any thread may call them.
namespace UniversalExtension {

// The decimal text of each value with the separator between neighbours; an empty list gives the empty text.
QString JoinIntegerArrayVBK(const QList<qint32>& values, const QString& separator);
// The empty text gives an empty list; otherwise each piece between separators, read with Val and converted to
// Int32 (a piece without a number is 0).
QList<qint32> SplitIntegerArrayVBK(const QString& text, const QString& separator);

QString ToEnglishVBK(bool value);

// The text percent-decoded ("+" stays "+") and repaired into UTF-8.
QString DecodingFromURLVBK(const QString& text);

// The text as UTF-8. Text already tagged UTF-8 comes back untouched. Untagged bytes are tagged with the first of
// UTF-8, UTF-16LE, UTF-16BE, UTF-16 and the system default encoding whose validity test accepts them; a text of
// another encoding is then converted to UTF-8, and every NUL character is removed.
TaggedText EnsureUTF8EncodingVBK(const TaggedText& text);

// "" gives "00", one character gets a leading "0", longer texts come back unchanged.
QString HexPadVBK(const QString& text);

// The number as text. With decimals -1 a whole value has no decimals and no grouping, any other at most two
// decimals (never a trailing point); else exactly `decimals` places. Thousands groups the whole digits by three.
QString ToStringVBK(double value, bool thousands, int decimals);

// The text as an XML property list whose top value is an array; nil (a null value) for anything else.
PlistValue ToCFArrayVBK(const QString& text);

// The elements of an array held by the variant, each as a variant (nested arrays converted to any depth); the
// empty list for a variant that holds no array.
QVariantList ArrayValueVBK(const QVariant& value);
// Whether the variant holds an array of one of the element types ArrayValueVBK reads (an empty one included).
bool HoldsArrayVBK(const QVariant& value);

} // namespace UniversalExtension
