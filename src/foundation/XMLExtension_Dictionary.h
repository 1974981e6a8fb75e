#pragma once

#include "platform/Dictionary.h"

#include <QDomNode>
#include <QString>
#include <QVariant>

#include <optional>

// A Dictionary of typed values as XML and back. Every entry is an element named after its key with a "datatype"
// attribute: "Boolean", "Color", "GMTTimeStampVBK", "Double", "Integer", "Dictionary", "SmartFolderItemVBK",
// "Picture", "Single", "String" or "Array". Keys that are no XML names are rewritten (not undone on reading), so
// that the text always parses back.
namespace XMLExtension {

// The XML text of the dictionary, under a root element "root"; nil gives a document without any element.
QString AsXMLStringVBK(const std::optional<Dictionary>& dictionary);
// Appends the element of one value under parent (a document or an element of one). A nil value appends nothing; a
// value of a kind the format has no type for appends an empty element without "datatype".
void ToXMLStringVBK_ProcessDataType(QDomNode& parent, const QString& key, const QVariant& value);

// The dictionary of such text; nil for the empty text and for text that does not parse. Logs, never shows.
std::optional<Dictionary> AsDictionaryFromXMLStringVBK(const QString& text);
// The value of one entry element; an invalid QVariant (nil) for an unknown "datatype".
QVariant ToDictionaryFromXMLVBK_ParseNode(const QDomNode& node);

// The element name of a key: "_" before a numeric key, spaces made "_", "_" before a leading digit; then any
// character an XML name cannot hold becomes "_" ("_" for the empty key).
QString ElementNameVBK(const QString& key);

} // namespace XMLExtension
