/*
 * Converts a Dictionary to XML text and back by walking a QDom tree. Writing starts in
 * AsXMLStringVBK and recurses through ToXMLStringVBK_ProcessDataType, which names an element, then
 * fills it from nested dictionaries, array items or the text that scalarText gives. Reading starts
 * in AsDictionaryFromXMLStringVBK and recurses through ToDictionaryFromXMLVBK_ParseNode, which
 * picks the conversion by the "datatype" attribute. The two sides must agree on the datatype names
 * and on the "array_N" names of array items, so a new kind needs a branch in both.
 */
#include "foundation/XMLExtension_Dictionary.h"

#include "files/SmartFolderItemVBK.h"
#include "foundation/ExtensionDate.h"
#include "foundation/GlobalMethods.h"
#include "foundation/UniversalExtension.h"
#include "foundation/XMLExtension.h"
#include "platform/Color.h"
#include "platform/Convert.h"
#include "platform/Date.h"
#include "platform/NumberText.h"
#include "platform/PictureBinaryString.h"
#include "platform/URLCoding.h"

#include <QDomDocument>

#include <algorithm>
#include <limits>

namespace XMLExtension {

namespace {

using SmartRef = std::shared_ptr<SmartFolderItemVBK>;

// Compares the exact stored type, without conversion, so a QVariant that could merely be converted
// to T does not match.
template <typename T> bool holds(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<T>();
}

// A variant holding a null picture or smart folder reference is itself valid, so both references
// are unpacked and tested. The writer relies on this check: scalarText dereferences a SmartRef
// without testing it again.
bool isNil(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (holds<PictureRef>(value))
        return !value.value<PictureRef>();
    if (holds<SmartRef>(value))
        return !value.value<SmartRef>();
    return false;
}

enum class ArrayKind {
    None, // not an array
    Typed, // elements of one handled kind
    Objects, // object or mixed elements: dictionaries are written, other objects left out
    Unhandled, // an array of a kind the format has no type for
};

template <typename T> QVariantList wrap(const QVariant& value)
{
    QVariantList out;
    for (const T& item : value.value<QList<T>>())
        out.append(QVariant::fromValue(item));
    return out;
}

// Fills elements just for Typed and Objects; for the other two results it stays as the caller
// passed it.
ArrayKind arrayKind(const QVariant& value, QVariantList& elements)
{
    if (holds<QVariantList>(value)) {
        elements = value.toList();
        return ArrayKind::Objects;
    }
    if (holds<DictionaryList>(value)) {
        elements = wrap<Dictionary>(value);
        return ArrayKind::Objects;
    }
    if (holds<QList<PictureRef>>(value)) {
        elements = wrap<PictureRef>(value);
        return ArrayKind::Objects;
    }
    // Tested before HoldsArrayVBK, so a list of 64-bit integers ends as Unhandled whatever that
    // call would say of it.
    if (holds<QList<qint64>>(value))
        return ArrayKind::Unhandled;
    if (UniversalExtension::HoldsArrayVBK(value)) {
        elements = UniversalExtension::ArrayValueVBK(value);
        return ArrayKind::Typed;
    }
    return ArrayKind::None;
}

// Objects are the framework's class instances: dictionaries, pictures, file references and any other class.
bool isObject(const QVariant& value)
{
    if (holds<Dictionary>(value) || holds<PictureRef>(value) || holds<SmartRef>(value))
        return true;
    QVariantList ignored;
    // An Unhandled array is not None, so it does not count as an object: inside another array it
    // is passed on to the writer and not left out.
    return value.typeId() >= QMetaType::User && !holds<Date>(value) && !holds<Color>(value)
        && arrayKind(value, ignored) == ArrayKind::None;
}

// Values outside the 32-bit range stop at its ends and do not wrap: 3000000000 becomes 2147483647.
qint32 narrowToInt32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

quint32 toUInt32(double value)
{
    // Written as a negated comparison so that NaN, for which any comparison is false, gives 0
    // together with zero and the negative numbers.
    if (!(value > 0))
        return 0;
    // The upper bound is tested before the cast, because converting a double that does not fit
    // into quint32 is undefined behaviour. A fraction is cut off: 255.9 gives 255.
    return value >= 4294967295.0 ? 0xFFFFFFFFu : quint32(value);
}

// The datatype and text of a value written as one text node; an empty datatype for every other kind.
std::pair<QString, QString> scalarText(const QVariant& value)
{
    using NumberText::Str;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return { "Boolean", NumberText::CStr(value) };
    case QMetaType::Double:
        return { "Double", UniversalExtension::ToStringVBK(value.toDouble(), false, -1) };
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Both integer widths share one datatype that is read back as 32 bits, so a larger qint64
        // is stored as the nearest 32-bit limit.
        return { "Integer", Str(narrowToInt32(value.toLongLong())) };
    case QMetaType::Float:
        return { "Single", Str(double(value.toFloat())) };
    case QMetaType::QString:
        return { "String", URLCoding::EncodingToURLMBS(value.toString()) };
    default:
        break;
    }
    if (holds<Color>(value))
        return { "Color", Str(qint64(value.value<Color>().value)) };
    if (holds<Date>(value))
        return { "GMTTimeStampVBK", ExtensionDate::GMTTimeStampVBK(value.value<Date>()) };
    if (holds<SmartRef>(value))
        return { "SmartFolderItemVBK", URLCoding::EncodingToURLMBS(value.value<SmartRef>()->GetXML()) };
    if (holds<PictureRef>(value)) {
        const QByteArray bytes = PictureBinaryString::PicturetoBinaryStringMBS(value.value<PictureRef>());
        // Percent-encoding leaves ASCII characters alone, so the picture's bytes pass through
        // Latin-1 and the XML text without loss.
        return { "Picture", QString::fromLatin1(bytes.toPercentEncoding()) };
    }
    return {};
}

// Stricter than XML itself, which also allows a colon here; ElementNameVBK therefore turns a colon
// into "_".
bool isNameStart(QChar c)
{
    return c == u'_' || c.isLetter();
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c.isMark() || c == u'-' || c == u'.';
}

// Rebuilds the list from the numbers in the element names, not from the document order. The
// numbers just sort: array_0 and array_2 give a list of two, with the second at position 1.
QVariant arrayValue(const QDomNode& node)
{
    QList<std::pair<qint32, QVariant>> items;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // The writer leaves an element without datatype for a kind it cannot store; such an item
        // is dropped here.
        if (child.attribute("datatype").isEmpty())
            continue;
        // Splitting at "array_" puts the number in field 1: "array_12" gives an empty field 0 and
        // "12".
        const QString indexText = child.nodeName().section(QStringLiteral("array_"), 1, 1);
        items.append({ Convert::DoubleToInt32(NumberText::Val(indexText)), ToDictionaryFromXMLVBK_ParseNode(child) });
    }
    // Compares numbers, so array_10 follows array_9; the stable sort keeps items with equal
    // numbers in document order.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QVariantList values;
    for (const auto& item : items)
        values.append(item.second);
    return values;
}

// Nested entries without a datatype are skipped, while a value that parses to nil is still stored.
// AsDictionaryFromXMLStringVBK does the opposite for the top level: it drops nil values and takes
// elements without datatype as plain text.
QVariant dictionaryValue(const QDomNode& node)
{
    Dictionary dict;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!child.attribute("datatype").isEmpty())
            dict.SetValue(child.nodeName(), ToDictionaryFromXMLVBK_ParseNode(child));
    }
    return QVariant::fromValue(dict);
}

} // namespace

// Different keys can end up with one name: "a b" and "a_b" both give "a_b". A numeric key such as
// "-5" becomes "_-5", since a minus sign is allowed after the first character.
QString ElementNameVBK(const QString& key)
{
    QString name;
    if (NumberText::IsNumeric(key))
        name = '_' + key;
    else if (key.contains(' '))
        name = QString(key).replace(' ', '_');
    else if (!key.isEmpty() && NumberText::IsNumeric(QString(key.at(0))))
        name = '_' + key;
    else
        name = key;
    // What the rules above leave may still be no XML name (a colon, a sign, punctuation, an empty key). Such a
    // name would make a document that no parser reads back, and the whole dictionary would be lost.
    for (QChar& c : name)
        if (!isNameChar(c))
            c = '_';
    // Still needed after the rules above, because the space rule wins over the leading-digit rule:
    // "3 rd" becomes "3_rd" and gets its underscore here, giving "_3_rd".
    if (name.isEmpty() || !isNameStart(name.at(0)))
        name.prepend('_');
    return name;
}

void ToXMLStringVBK_ProcessDataType(QDomNode& parent, const QString& key, const QVariant& value)
{
    if (isNil(value))
        return;
    // A document node has no owner document, so the first call, whose parent is the document
    // itself, must use the parent directly.
    QDomDocument doc = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
    QDomElement element = doc.createElement(ElementNameVBK(key));
    // The element joins the tree before the kind of the value is known, which is why an unhandled
    // kind leaves an empty element behind. QDomElement is a handle to a shared node, so children
    // and attributes added later still reach the tree.
    parent.appendChild(element);

    if (holds<Dictionary>(value)) {
        const Dictionary dict = value.value<Dictionary>();
        for (int i = 0; i < dict.Count(); ++i)
            ToXMLStringVBK_ProcessDataType(element, NumberText::CStr(dict.Key(i)), dict.ValueAt(i));
        element.setAttribute("datatype", "Dictionary");
        return;
    }
    QVariantList elements;
    switch (arrayKind(value, elements)) {
    case ArrayKind::None:
        break;
    case ArrayKind::Unhandled:
        return;
    case ArrayKind::Typed:
    case ArrayKind::Objects:
        for (int i = 0; i < elements.size(); ++i) {
            const QVariant& item = elements.at(i);
            // A left-out item still uses up its index: a number, a picture and a string are
            // written as array_0 and array_2.
            if (isObject(item) && !holds<Dictionary>(item))
                continue;
            ToXMLStringVBK_ProcessDataType(element, QStringLiteral("array_%1").arg(i), item);
        }
        element.setAttribute("datatype", "Array");
        return;
    }
    const auto [datatype, text] = scalarText(value);
    if (datatype.isEmpty())
        return;
    element.appendChild(doc.createTextNode(text));
    element.setAttribute("datatype", datatype);
}

QString AsXMLStringVBK(const std::optional<Dictionary>& dictionary)
{
    QDomDocument doc;
    // The declaration also gives the document its inner object: a QDomDocument without one ignores appends.
    doc.appendChild(doc.createProcessingInstruction("xml", R"(version="1.0" encoding="UTF-8")"));
    // The document serves as the parent, so the whole dictionary becomes one "root" element and
    // nested entries follow by recursion.
    if (dictionary)
        ToXMLStringVBK_ProcessDataType(doc, QStringLiteral("root"), QVariant::fromValue(*dictionary));
    return doc.toString();
}

std::optional<Dictionary> AsDictionaryFromXMLStringVBK(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // The name and datatype of the node found here are not checked; its child elements are taken
    // as the entries.
    const QDomNode root = AsXMLDataFromXMLStringVBK(text, false).GetNode(QString());
    if (root.isNull())
        return std::nullopt;
    Dictionary dict;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QVariant value = ToDictionaryFromXMLVBK_ParseNode(child);
        if (!isNil(value))
            dict.SetValue(child.nodeName(), value);
    }
    return dict;
}

QVariant ToDictionaryFromXMLVBK_ParseNode(const QDomNode& node)
{
    // Tested before the datatype: an element without children has no text to convert and gives its
    // nodeValue, which for an element is an empty string.
    if (!node.hasChildNodes())
        return node.nodeValue();
    const QString datatype = node.toElement().attribute("datatype");
    const QString text = node.firstChild().nodeValue();
    // A lambda, so the text is parsed as a number just in the branches that ask for one.
    const auto number = [&text] { return NumberText::Val(text); };

    if (datatype == u"Boolean")
        return GlobalMethods::CBool(text);
    if (datatype == u"Color")
        return QVariant::fromValue(Color(toUInt32(number())));
    if (datatype == u"GMTTimeStampVBK") {
        const std::optional<Date> date = ExtensionDate::GMTTimeStampToLocalDateVBK(text);
        return date ? QVariant::fromValue(*date) : QVariant();
    }
    if (datatype == u"Double")
        return number();
    if (datatype == u"Integer")
        return Convert::DoubleToInt32(number());
    if (datatype == u"Dictionary")
        return dictionaryValue(node);
    if (datatype == u"SmartFolderItemVBK") {
        const SmartRef ref = SmartFolderItemVBK::Create(URLCoding::DecodingFromURLMBS(text));
        return ref ? QVariant::fromValue(ref) : QVariant();
    }
    if (datatype == u"Picture") {
        const PictureRef picture
            = PictureBinaryString::BinaryStringtoPictureMBS(QByteArray::fromPercentEncoding(text.toLatin1()));
        return picture ? QVariant::fromValue(picture) : QVariant();
    }
    if (datatype == u"Single")
        return float(number());
    if (datatype == u"String")
        return UniversalExtension::DecodingFromURLVBK(text);
    if (datatype == u"Array")
        return arrayValue(node);
    // Text without a datatype is handed back as it stands, with no percent-decoding.
    if (datatype.isEmpty())
        return text;
    return {};
}

} // namespace XMLExtension
