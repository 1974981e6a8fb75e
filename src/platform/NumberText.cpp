/*
 * Converts between numbers and text without consulting the system locale. Reading goes through one
 * scanner, which returns a value and the index where it stopped; Val keeps the value, while
 * IsNumeric checks that only blanks follow that index. Writing starts from the shortest decimal
 * digits that identify the double, and Format then rounds, trims, pads and groups those digits as
 * strings, so no binary arithmetic disturbs them. CStr and the QVariant form of IsNumeric choose
 * by the stored type and hand over to these functions. Nothing is kept between calls.
 */
#include "platform/NumberText.h"

#include "platform/Color.h"
#include "platform/Date.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <string>

namespace NumberText {

namespace {

bool isDigit(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (base == 16)
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    return u >= '0' && u < char16_t('0' + base);
}

// Needs a character that isDigit has accepted. Setting bit 0x20 folds upper case onto lower, so
// 'A' and 'a' both give 10.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= '9')
        return u - '0';
    return (u | 0x20) - 'a' + 10;
}

// Only space and tab count, so a text with a line break after its number is not numeric.
bool isBlank(QChar c)
{
    return c == ' ' || c == '\t';
}

// The number that starts at `pos` (after blanks): its value and the index just past it; end == pos when none.
struct Scan
{
    double value = 0;
    qsizetype end = 0;
};

Scan scanNumber(const QString& t, qsizetype pos)
{
    const qsizetype n = t.size();
    if (pos + 1 < n && t[pos] == '&') {
        const char16_t kind = t[pos + 1].unicode() | 0x20;
        const int base = kind == 'h' ? 16 : kind == 'o' ? 8 : kind == 'b' ? 2 : 0;
        if (base) {
            qsizetype i = pos + 2;
            quint64 v = 0;
            while (i < n && isDigit(t[i], base))
                v = v * quint64(base) + quint64(digitValue(t[i++]));
            // "&hFF" gives 15 * 16 + 15 = 255 and ends at index 4. A bare "&h" is no number, which
            // the caller sees from end == pos.
            if (i > pos + 2)
                return { double(v), i };
            return { 0, pos };
        }
    }
    std::string ascii;
    qsizetype i = pos;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ascii += char(t[i++].unicode());
    // Counts digits on both sides of the point, so ".5" and "5." are numbers but "." and "-" are
    // not.
    qsizetype digits = 0;
    while (i < n && isDigit(t[i], 10))
        ascii += char(t[i++].unicode()), ++digits;
    if (i < n && t[i] == '.') {
        ascii += '.';
        ++i;
        while (i < n && isDigit(t[i], 10))
            ascii += char(t[i++].unicode()), ++digits;
    }
    if (digits == 0)
        return { 0, pos };
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        // The exponent is read ahead with its own index and accepted only if it has a digit: "2e+"
        // is the number 2, ending before the "e".
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (t[j] == '+' || t[j] == '-'))
            exp += char(t[j++].unicode());
        const qsizetype expStart = j;
        while (j < n && isDigit(t[j], 10))
            exp += char(t[j++].unicode());
        if (j > expStart) {
            ascii += exp;
            i = j;
        }
    }
    // from_chars takes a leading minus but not a plus, so a plus is stepped over. At least one
    // digit was found by now, so ascii[0] exists.
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    double v = 0;
    std::from_chars(first, ascii.data() + ascii.size(), v);
    return { v, i };
}

qsizetype skipBlanks(const QString& t, qsizetype pos)
{
    while (pos < t.size() && isBlank(t[pos]))
        ++pos;
    return pos;
}

// The shortest fixed-point digits of |value| that read back to it: whole part and fraction, without a sign.
void fixedDigits(double value, std::string& whole, std::string& fraction)
{
    // Fixed notation needs room: the largest double has 309 whole digits, and the smallest has
    // over 320 places after the point.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string s(buf, res.ptr);
    const auto dot = s.find('.');
    whole = s.substr(0, dot);
    fraction = dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

// Rounds the decimal digits half away from zero to `places` fraction digits.
void roundDigits(std::string& whole, std::string& fraction, int places)
{
    if (int(fraction.size()) <= places)
        return;
    // Looks at the shortest decimal digits, not the binary value: 2.675 to two places becomes
    // 2.68, although the stored double lies slightly below 2.675.
    const bool up = fraction[size_t(places)] >= '5';
    fraction.resize(size_t(places));
    if (!up)
        return;
    // Joining both parts lets a carry cross the point: "9" and "96" to one place become "99", then
    // "100", split again into "10" and "0".
    std::string all = whole + fraction;
    int i = int(all.size()) - 1;
    while (i >= 0 && all[size_t(i)] == '9')
        all[size_t(i--)] = '0';
    if (i < 0)
        all = '1' + all;
    else
        ++all[size_t(i)];
    whole = all.substr(0, all.size() - size_t(places));
    fraction = all.substr(all.size() - size_t(places));
}

QString group(const std::string& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes wherever a multiple of three digits remains: "1234567" gets one before
        // index 1 and index 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += QChar(digits[size_t(i)]);
    }
    return out;
}

} // namespace

double Val(const QString& text)
{
    return scanNumber(text, skipBlanks(text, 0)).value;
}

bool IsNumeric(const QString& text)
{
    const qsizetype start = skipBlanks(text, 0);
    const Scan s = scanNumber(text, start);
    return s.end > start && skipBlanks(text, s.end) == text.size();
}

QString Str(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    char buf[64];
    // Plain to_chars picks the shorter of fixed and exponent notation, fixed on a tie: 10000 stays
    // "10000", 1e20 becomes "1e+20".
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString Str(qint64 value)
{
    return QString::number(value);
}

QString Format(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        return Str(value);

    // Split the pattern into literals around one numeric field of "#0,." characters.
    QString prefix, suffix;
    QString field;
    // Only the first run of numeric characters is the field. Once another character ends it, later
    // ones such as a second "0" are copied as literals.
    bool inField = false, fieldDone = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const bool numeric = c == '#' || c == '0' || c == ',' || c == '.';
        if (numeric && !fieldDone) {
            inField = true;
            field += c;
            continue;
        }
        if (inField)
            fieldDone = true;
        QString& lit = fieldDone ? suffix : prefix;
        // The marker keeps an escaped "-" or "+" from being taken for a sign in expand below. A
        // backslash at the very end has nothing to escape and is copied.
        if (c == '\\' && i + 1 < pattern.size())
            lit += QString(QChar(0xE000)) + pattern[++i]; // marks an escaped literal
        else
            lit += c;
    }

    const qsizetype dot = field.indexOf('.');
    const QString intPart = dot < 0 ? field : field.left(dot);
    const QString fracPart = dot < 0 ? QString() : field.mid(dot + 1);
    // "#,##0.0#" gives minInt 1, grouping, minFrac 1 and maxFrac 2.
    const int minInt = int(intPart.count('0'));
    const bool grouping = intPart.contains(',');
    const int minFrac = int(fracPart.count('0'));
    const int maxFrac = int(fracPart.count('0') + fracPart.count('#'));

    std::string whole, fraction;
    fixedDigits(value, whole, fraction);
    roundDigits(whole, fraction, maxFrac);
    // Rounding can leave zeros in optional places: 2.999 through "0.0#" becomes "3" and "00",
    // trimmed here to "3.0".
    while (int(fraction.size()) > minFrac && fraction.back() == '0')
        fraction.pop_back();
    while (int(fraction.size()) < minFrac)
        fraction += '0';
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    // Judged after rounding, so -0.001 through "0.00" shows no minus, and before the padding
    // below, which would make `whole` non-empty.
    const bool isZero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (int(whole.size()) < minInt)
        whole = std::string(size_t(minInt) - whole.size(), '0') + whole;
    if (whole.empty() && fraction.empty())
        whole.push_back('0');

    // Grouping comes after padding so that the added zeros are grouped too: 5 through "0,000"
    // gives "0,005".
    QString number = grouping ? group(whole) : QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    if (dot >= 0)
        number += '.' + QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));

    const bool negative = value < 0 && !isZero;
    bool signShown = false;
    auto expand = [&](const QString& lit) {
        QString out;
        for (qsizetype i = 0; i < lit.size(); ++i) {
            const QChar c = lit[i];
            if (c == QChar(0xE000)) {
                out += lit[++i];
            } else if (c == '-') {
                out += negative ? QStringLiteral("-") : QString();
                // Set even when the value is not negative and nothing is written: what counts is
                // that the pattern places the sign itself.
                signShown = true;
            } else if (c == '+') {
                out += negative ? '-' : '+';
                signShown = true;
            } else {
                out += c;
            }
        }
        return out;
    };
    // Both literals are expanded before signShown is read, since the sign may stand in the suffix.
    // With no sign in the pattern, the minus goes before the prefix: -5 through "$0" gives "-$5".
    const QString pre = expand(prefix);
    const QString post = expand(suffix);
    return (negative && !signShown ? QStringLiteral("-") : QString()) + pre + number + post;
}

QString CStr(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        return Str(value.toLongLong());
    // Unsigned types keep their own path because values above the qint64 maximum would not survive
    // toLongLong.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Str(value.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<Date>())
        return value.value<Date>().SQLDateTime();
    // Padding to eight digits keeps leading zero bytes: a value of 0xFF gives "&h000000FF", a form
    // that Val reads.
    if (value.typeId() == qMetaTypeId<Color>())
        return QStringLiteral("&h") + QString::number(value.value<Color>().value, 16).toUpper().rightJustified(8, '0');
    return {};
}

// Decides numbers by type alone, without looking at the value. Bytes are not numeric even when
// they spell a number, although CStr turns them into text.
bool IsNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::QString:
        return IsNumeric(value.toString());
    default:
        return false;
    }
}

} // namespace NumberText
