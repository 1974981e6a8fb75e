/*
 * Evaluates a path by carrying a list of nodes from step to step, starting with the context node
 * alone. Each step other than "." replaces the list with the child elements or attributes it finds
 * on those nodes. A step outside the language ends the whole query with an empty list.
 */
#include "foundation/XMLDataPath.h"

#include "platform/SystemLog.h"

namespace XMLDataPath {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.unicode() > 0x7F;
}

bool isName(QStringView name)
{
    if (name.isEmpty() || !isNameStart(name.front()))
        return false;
    for (QChar c : name)
        if (!isNameStart(c) && !c.isDigit() && c != u'-' && c != u'.' && c != u':')
            return false;
    return true;
}

void appendChildElements(const QDomNode& parent, QStringView name, QList<QDomNode>& out)
{
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement() && (name == u"*" || child.nodeName() == name))
            out.append(child);
}

// One step applied to every node found so far; false when the step is not part of the language.
bool applyStep(QStringView step, bool last, QList<QDomNode>& nodes)
{
    if (step == u".")
        return true;
    QList<QDomNode> next;
    if (step.startsWith(u'@')) {
        const QString name = step.mid(1).toString();
        // An attribute step is accepted in last place only, so "@id/x" is rejected.
        if (!last || !isName(name))
            return false;
        for (const QDomNode& node : std::as_const(nodes)) {
            const QDomAttr attr = node.toElement().attributeNode(name);
            if (!attr.isNull())
                next.append(attr);
        }
    } else if (step == u"*" || isName(step)) {
        for (const QDomNode& node : std::as_const(nodes))
            appendChildElements(node, step, next);
    } else {
        return false;
    }
    nodes = std::move(next);
    return true;
}

} // namespace

QList<QDomNode> Query(const QDomNode& context, const QString& path)
{
    if (path.isEmpty() || context.isNull())
        return {};
    // The split keeps empty pieces, and an empty piece is no valid step, so "/a", "a//b" and "a/"
    // find nothing and are logged.
    const QList<QStringView> steps = QStringView(path).split(u'/');
    QList<QDomNode> nodes { context };
    // Steps are checked even after the list has run empty, so a malformed later step is logged
    // whether or not the earlier ones matched.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!applyStep(steps[i], i + 1 == steps.size(), nodes)) {
            SystemLog::Log("XMLData: unsupported path \"" + path + "\"");
            return {};
        }
    }
    return nodes;
}

} // namespace XMLDataPath
