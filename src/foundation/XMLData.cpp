/*
 * Turns nodes of a parsed XML tree into typed values. The reads that take a path and a default go
 * through GetVariable, which runs the path, takes the first hit and reports through its found flag
 * whether that hit has a value. Only then is the text converted; otherwise the caller's default
 * goes back. The node and list reads work on the nodes themselves, since they must also see empty
 * elements or later hits.
 */
#include "foundation/XMLData.h"

#include "foundation/GlobalMethods.h"
#include "foundation/UniversalExtension.h"
#include "foundation/XMLDataPath.h"
#include "platform/Convert.h"
#include "platform/NumberText.h"
#include "platform/TextCompare.h"
#include "platform/URLCoding.h"

#include <QTextStream>

#include <cmath>

namespace {

// Colours are stored as their unsigned 32-bit packing: out-of-range values saturate, NaN gives 0.
quint32 toUInt32(double value)
{
    // The range is checked before the cast because converting a NaN or an out-of-range double to
    // an integer is undefined in C++; 255.9 passes both checks and becomes 255.
    if (std::isnan(value) || value <= 0)
        return 0;
    return value >= 4294967295.0 ? 0xFFFFFFFFu : quint32(value);
}

QString decodeURL(const QString& text, bool raw)
{
    return raw ? URLCoding::DecodingFromURLMBS(text) : UniversalExtension::DecodingFromURLVBK(text);
}

QString decodeHTML(const QString& text)
{
    static const struct
    {
        const char* name;
        char16_t ch;
    } kEntities[] = {
        { "amp", u'&' },
        { "lt", u'<' },
        { "gt", u'>' },
        { "quot", u'"' },
        { "apos", u'\'' },
        { "nbsp", u'\u00A0' },
        { "copy", u'\u00A9' },
        { "reg", u'\u00AE' },
        { "trade", u'\u2122' },
        { "hellip", u'\u2026' },
        { "ndash", u'\u2013' },
        { "mdash", u'\u2014' },
        { "lsquo", u'\u2018' },
        { "rsquo", u'\u2019' },
        { "ldquo", u'\u201C' },
        { "rdquo", u'\u201D' },
        { "bull", u'\u2022' },
        { "euro", u'\u20AC' },
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An entity is at most ten characters long: look no further, so a text of many "&" stays linear.
        const qsizetype found = text.at(i) == u'&' ? QStringView(text).mid(i + 1, 10).indexOf(u';') : -1;
        // found counts from i + 1, so it is shifted back: for "&lt;" at 0 it is 2, the semicolon
        // is at 3 and the name is the two characters between.
        const qsizetype semicolon = found < 0 ? -1 : i + 1 + found;
        if (semicolon < 0) {
            out += text.at(i);
            continue;
        }
        const QString name = text.mid(i + 1, semicolon - i - 1);
        char32_t code = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
            code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (!ok || code == 0 || code > 0x10FFFF)
                code = 0;
        } else {
            for (const auto& e : kEntities)
                if (name == QLatin1String(e.name))
                    code = e.ch;
        }
        // An unknown name or a bad number copies only the "&", and scanning goes on right after
        // it, so "&foo;" comes out unchanged.
        if (code == 0) {
            out += text.at(i);
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        // The loop's increment then steps past the semicolon, so decoded text is not scanned
        // again: "&amp;lt;" gives "&lt;".
        i = semicolon;
    }
    return out;
}

// The framework's Value of a node read by the lookup.
QString valueOf(const QDomNode& hit, bool& found)
{
    if (hit.isAttr()) {
        found = true;
        return hit.toAttr().value();
    }
    // An element without children counts as not found, while an attribute with empty text counts
    // as found.
    if (hit.isElement() && hit.hasChildNodes()) {
        found = true;
        // Only the first child is read: text after a nested element is left out, and a nested
        // element in first place gives empty text that still counts as found.
        return hit.firstChild().nodeValue();
    }
    found = false;
    return {};
}

} // namespace

QString XMLData::GetVariable(const QString& path, bool& found) const
{
    found = false;
    if (private_node.isNull())
        return {};
    const QList<QDomNode> hits = XMLDataPath::Query(private_node, path);
    // Later hits are not tried: when the first of two matches is an empty element, the result is
    // not found even if the second has text.
    return hits.isEmpty() ? QString() : valueOf(hits.first(), found);
}

QString XMLData::GetRawString(const QString& path, const QString& defaultValue) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    return found ? value : defaultValue;
}

qint32 XMLData::GetInteger(const QString& path, qint32 defaultValue) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    // The default covers only a missing value; found text without a number reads as 0.
    return found ? Convert::DoubleToInt32(NumberText::Val(value)) : defaultValue;
}

double XMLData::GetDouble(const QString& path, double defaultValue) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    return found ? NumberText::Val(value) : defaultValue;
}

bool XMLData::GetBoolean(const QString& path, bool defaultValue) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    return found ? GlobalMethods::CBool(QVariant(value)) : defaultValue;
}

QString XMLData::GetURLDecodedString(const QString& path, const QString& defaultValue, bool raw) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    return found ? decodeURL(value, raw) : defaultValue;
}

Color XMLData::GetColor(const QString& path, Color defaultValue) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    return found ? Color(toUInt32(NumberText::Val(value))) : defaultValue;
}

std::optional<Date> XMLData::GetDate(const QString& path, const std::optional<Date>& defaultValue) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    if (!found)
        return defaultValue;
    Date date;
    date.SetTotalSeconds(NumberText::Val(value));
    return date;
}

QString XMLData::GetHTMLDecodedString(const QString& path, const QString& defaultValue) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    return found ? decodeHTML(value) : defaultValue;
}

QDomNode XMLData::GetNode(const QString& path) const
{
    // Query finds nothing for an empty path, so the wrapped node is returned before it is asked.
    if (private_node.isNull() || path.isEmpty())
        return private_node;
    const QList<QDomNode> hits = XMLDataPath::Query(private_node, path);
    return hits.isEmpty() ? QDomNode() : hits.first();
}

XMLData XMLData::GetXMLData(const QString& path) const
{
    return XMLData(GetNode(path));
}

bool XMLData::HasValue(const QString& path) const
{
    // An empty element gives true here while GetRawString still gives its default. For "" this is
    // false, although GetNode returns the wrapped node.
    return !private_node.isNull() && !XMLDataPath::Query(private_node, path).isEmpty();
}

QStringList XMLData::GetArray(const QString& path, const QString& itemName, bool decode, bool raw) const
{
    QStringList result;
    const QDomNode container = GetNode(path);
    for (QDomNode child = container.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!TextCompare::EqualsText(child.nodeName(), itemName))
            continue;
        const QString value = child.hasChildNodes() ? child.firstChild().nodeValue() : QString();
        result.append(decode ? decodeURL(value, raw) : value);
    }
    return result;
}

QStringList XMLData::GetRawStrings(const QString& path) const
{
    QStringList result;
    if (private_node.isNull())
        return result;
    for (const QDomNode& hit : XMLDataPath::Query(private_node, path)) {
        bool found = false;
        const QString value = valueOf(hit, found);
        if (found)
            result.append(value);
    }
    return result;
}

QString XMLData::GetAttribute(const QString& name, const QString& defaultValue) const
{
    // A node that is not an element gives empty text here, and so the default. An attribute that
    // is present but empty also gives the default, unlike a read of "@name" through GetVariable.
    const QString value = private_node.toElement().attribute(name);
    return value.isEmpty() ? defaultValue : value;
}

QString XMLData::GetElementName() const
{
    return private_node.isNull() ? QString() : private_node.nodeName();
}

QString XMLData::ToString() const
{
    QString text;
    QTextStream stream(&text);
    private_node.save(stream, -1);
    return text;
}
