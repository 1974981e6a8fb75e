#pragma once

#include <QString>
#include <QVariant>

// The framework's number texts, in the C locale, so that every text written reads back to the same value. One
// implementation serves the whole system.
namespace NumberText {

// The leading number of the text: optional blanks, a sign, digits with an optional fraction and exponent, or "&h",
// "&o", "&b" followed by hexadecimal, octal or binary digits. Reading stops at the first character that does not
// fit; no number at all gives 0.
double Val(const QString& text);

// The shortest text that reads back to the same value ("3", "2.5", "1e+20"); whole values have no point.
QString Str(double value);
QString Str(qint64 value);
inline QString Str(int value)
{
    return Str(qint64(value));
}

// The value through a pattern: "-" shows a minus sign for negative values only, "+" a sign always (a pattern
// with neither still shows the minus, so the text reads back), "0" is a digit always shown, "#" one shown only when
// significant, "," groups the whole digits by three, "." is the decimal point (always shown when the pattern has one: 3
// with "0.##" is "3."); other characters are copied, "\" copies the next one. The value is rounded half away from zero
// to the places of the pattern. A pattern of only "#" digits shows 0 as "0".
QString Format(double value, const QString& pattern);

// The framework's conversion of a Variant to text: numbers by Str, Booleans as "True"/"False", a Date as its SQL
// date-time, a Color as "&h" and eight hexadecimal digits, bytes as UTF-8, anything else the empty text.
QString CStr(const QVariant& value);

// True when the whole text, blanks around it aside, is one number that Val reads (decimal with optional fraction
// and exponent, or an "&h"/"&o"/"&b" form). The empty text is not numeric.
bool IsNumeric(const QString& text);
// Numbers are numeric, texts by the rule above; Booleans, dates and everything else are not.
bool IsNumeric(const QVariant& value);

} // namespace NumberText
