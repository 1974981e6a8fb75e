#pragma once

#include "foundation/XMLData.h"

#include <QDomNode>
#include <QString>

// Parsing XML text into an XMLData and appending text elements to a node.
namespace XMLExtension {

// An XMLData over the document's first node (the XML declaration not counted): normally the root element. Empty
// text gives an XMLData over nothing, silently. Text that does not parse gives an XMLData over nothing; the failure
// is logged, and with showErrors it is also shown to the user.
XMLData AsXMLDataFromXMLStringVBK(const QString& text, bool showErrors);

// Appends <name>value</name> to parent as its last child; with urlEncode the value is stored percent-encoded. The
// element always holds one text node. Throws NilObjectException when parent belongs to no document.
void SetString(QDomNode& parent, const QString& name, const QString& value, bool urlEncode);

} // namespace XMLExtension
