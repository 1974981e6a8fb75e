#pragma once

#include "platform/Color.h"
#include "platform/Date.h"

#include <QDomNode>
#include <QString>
#include <QStringList>

#include <optional>

// Read access to one node of a parsed XML document. Every read runs a path against the wrapped node and returns a
// typed value, or the caller's default when the path finds nothing. A missing node, a missing element and an empty
// element all give the default; nothing here raises for them.
//
// Paths: "" (no hit for the typed reads), a child element name, "*" (every child element), "." (the node itself),
// steps joined by "/" ("a/b", "*/name") and a final attribute step ("@id", "a/@id"). Anything else finds nothing and
// is logged once per call.
//
// The wrapped node keeps its document alive; copies share it. An XMLData never changes after construction.
class XMLData
{
public:
    // Over nothing: every read gives its default.
    XMLData() = default;
    explicit XMLData(const QDomNode& node)
        : private_node(node)
    {
    }

    QString GetRawString(const QString& path, const QString& defaultValue) const;
    qint32 GetInteger(const QString& path, qint32 defaultValue) const;
    double GetDouble(const QString& path, double defaultValue) const;
    bool GetBoolean(const QString& path, bool defaultValue) const;
    // raw: percent-decoded only; otherwise also made clean UTF-8 text (NUL characters removed).
    QString GetURLDecodedString(const QString& path, const QString& defaultValue, bool raw) const;
    Color GetColor(const QString& path, Color defaultValue) const;
    // A found value gives a new date (local offset) of that many TotalSeconds; otherwise the default as given.
    std::optional<Date> GetDate(const QString& path, const std::optional<Date>& defaultValue) const;
    QString GetHTMLDecodedString(const QString& path, const QString& defaultValue) const;

    // The first node the path finds (any kind), the wrapped node for "", or a null node.
    QDomNode GetNode(const QString& path) const;
    // Like GetNode, wrapped: never fails, ask the result Exists.
    XMLData GetXMLData(const QString& path) const;
    bool Exists() const { return !private_node.isNull(); }
    // True when the path finds at least one node, even an empty element.
    bool HasValue(const QString& path) const;

    // The text of each child named itemName of the node at path ("" = the wrapped node); a matching empty element
    // gives an empty entry. decode percent-decodes each entry, raw as in GetURLDecodedString.
    QStringList GetArray(const QString& path, const QString& itemName, bool decode, bool raw) const;
    // The value of every node the path finds, in document order; empty elements give no entry.
    QStringList GetRawStrings(const QString& path) const;

    // The wrapped node's attribute (a name, not a path) when it is not empty, else the default.
    QString GetAttribute(const QString& name, const QString& defaultValue) const;
    QString GetElementName() const;
    // The XML text of the wrapped node; empty for nothing.
    QString ToString() const;

private:
    // The lookup behind every typed read: the attribute's value or the element's first child's value.
    QString GetVariable(const QString& path, bool& found) const;

    QDomNode private_node;
};
