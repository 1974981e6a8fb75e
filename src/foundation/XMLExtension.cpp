#include "foundation/XMLExtension.h"

#include "platform/Exceptions.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"
#include "platform/URLCoding.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace XMLExtension {

namespace {

// The first child of the document that is not the XML declaration (which QDom keeps as a processing instruction).
QDomNode firstNode(const QDomDocument& doc)
{
    QDomNode node = doc.firstChild();
    if (node.isProcessingInstruction() && node.nodeName() == u"xml")
        node = node.nextSibling();
    return node;
}

// Real documents nest a few levels; the document tree and the readers walking it recurse once per level.
constexpr int kMaxDepth = 256;

// Runs the scanner over the text, stopping at the first element nested deeper than kMaxDepth (true) or at the end
// or a syntax error (false). The scanner builds no tree, so any depth is safe here.
bool nestsTooDeeply(QXmlStreamReader& scan)
{
    int depth = 0;
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return true;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}

XMLData parseFailure(int code, qint64 line, qint64 column, const QString& message, bool showErrors)
{
    SystemLog::Log(
        QStringLiteral("XML parse error %1 at line %2, column %3: %4").arg(code).arg(line).arg(column).arg(message));
    if (showErrors)
        Presenter::ShowMessage("The string could not be parsed as XML.\n\nDefaults will be used if applicable.\n\n"
                               "Error Code:"
            + QString::number(code));
    return XMLData();
}

} // namespace

XMLData AsXMLDataFromXMLStringVBK(const QString& text, bool showErrors)
{
    if (text.isEmpty())
        return XMLData();
    QXmlStreamReader scan(text);
    if (nestsTooDeeply(scan))
        return parseFailure(int(QXmlStreamReader::CustomError), scan.lineNumber(), scan.columnNumber(),
            QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth), showErrors);
    QDomDocument doc;
    QXmlStreamReader reader(text);
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&reader, false, &message, &line, &column))
        return parseFailure(int(reader.error()), line, column, message, showErrors);
    return XMLData(firstNode(doc));
}

void SetString(QDomNode& parent, const QString& name, const QString& value, bool urlEncode)
{
    QDomDocument doc = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
    if (doc.isNull())
        throw NilObjectException("SetString: the parent node belongs to no document");
    QDomElement element = doc.createElement(name);
    element.appendChild(doc.createTextNode(urlEncode ? URLCoding::EncodingToURLMBS(value) : value));
    parent.appendChild(element);
}

} // namespace XMLExtension
