#pragma once

#include <QDomNode>
#include <QList>
#include <QString>

// The small path language of XMLData: steps joined by "/", each a child element name, "*" (every child element)
// or "." (the node itself); the last step may be an attribute "@name". An empty path finds nothing; any other form
// finds nothing and is logged.
namespace XMLDataPath {

// The nodes the path finds from the context node, in document order.
QList<QDomNode> Query(const QDomNode& context, const QString& path);

} // namespace XMLDataPath
