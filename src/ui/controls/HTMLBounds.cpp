#include "ui/controls/HTMLBounds.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>
#include <vector>

namespace HTMLBounds {

namespace {

struct Tag
{
    QString name; // lower case
    bool closing = false;
    bool empty = false; // "<br/>", or an element that never holds anything
};

bool isEmptyElement(const QString& name)
{
    static const QStringList names { "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
        "param", "source", "track", "wbr" };
    return names.contains(name);
}

// Elements whose content is text up to their own closing tag.
bool isRawText(const QString& name)
{
    return name == QLatin1String("script") || name == QLatin1String("style");
}

// Calls `text` with each run of text and `tag` with each tag, in order; comments and the content of scripts and
// styles reach neither. A "<" that starts no tag is text, and a quote opens a quoted value only right after "=", so
// that markup cannot hide in what looks like an attribute.
void scan(const QString& html, const std::function<void(QStringView)>& text, const std::function<void(const Tag&)>& tag)
{
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            text(QStringView(html).mid(i));
            return;
        }
        if (QStringView(html).mid(lt).startsWith(QLatin1String("<!--"))) {
            text(QStringView(html).mid(i, lt - i));
            const qsizetype end = html.indexOf(QLatin1String("-->"), lt + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        qsizetype j = lt + 1;
        Tag t;
        if (j < n && html[j] == QLatin1Char('/')) {
            t.closing = true;
            ++j;
        }
        const qsizetype nameStart = j;
        while (j < n && (html[j].isLetterOrNumber() || html[j] == QLatin1Char('-') || html[j] == QLatin1Char(':')))
            ++j;
        if (j == nameStart || !html[nameStart].isLetter()) {
            // "<!DOCTYPE", "<?xml", "a < b": no element.
            text(QStringView(html).mid(i, lt + 1 - i));
            i = lt + 1;
            continue;
        }
        text(QStringView(html).mid(i, lt - i));
        t.name = html.mid(nameStart, j - nameStart).toLower();
        QChar quote;
        bool valueNext = false;
        for (; j < n; ++j) {
            const QChar c = html[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('>')) {
                break;
            } else if (c == QLatin1Char('=')) {
                valueNext = true;
            } else if (valueNext && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
                quote = c;
                valueNext = false;
            } else if (!c.isSpace()) {
                valueNext = false;
            }
        }
        t.empty = isEmptyElement(t.name) || (j < n && html[j - 1] == QLatin1Char('/'));
        i = std::min(j + 1, n);
        tag(t);
        if (isRawText(t.name) && !t.closing && !t.empty) {
            const qsizetype end = html.indexOf(QLatin1String("</") + t.name, i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
        }
    }
}

// An element that closes an open one of its group without a closing tag, as long as none of its scope lies between.
struct ImpliedClose
{
    QStringList names;
    QStringList group;
    QStringList scope;
};

const std::vector<ImpliedClose>& impliedCloses()
{
    static const std::vector<ImpliedClose> rules {
        { { "p" }, { "p" }, { "div", "td", "th", "li", "dd", "blockquote", "table", "body", "html" } },
        { { "li" }, { "li" }, { "ul", "ol" } },
        { { "dt", "dd" }, { "dt", "dd" }, { "dl" } },
        { { "tr" }, { "tr", "td", "th" }, { "table", "thead", "tbody", "tfoot" } },
        { { "td", "th" }, { "td", "th" }, { "tr", "table" } },
        { { "option" }, { "option" }, { "select" } },
    };
    return rules;
}

// Closes the outermost open element of the rule's group within its scope, and everything inside it.
void closeImplied(std::vector<QString>& open, const QString& name)
{
    for (const ImpliedClose& rule : impliedCloses()) {
        if (!rule.names.contains(name))
            continue;
        std::size_t keep = open.size();
        for (std::size_t i = open.size(); i > 0 && !rule.scope.contains(open[i - 1]); --i) {
            if (rule.group.contains(open[i - 1]))
                keep = i - 1;
        }
        open.resize(keep);
        return;
    }
}

bool endsBlock(const Tag& tag)
{
    static const QRegularExpression block(QStringLiteral("^(br|p|div|li|tr|h[1-6]|table|ul|ol|dl|dt|dd|blockquote|pre)$"));
    return (tag.closing || tag.name == QLatin1String("br") || tag.name == QLatin1String("p"))
        && block.match(tag.name).hasMatch();
}

} // namespace

int Depth(const QString& html)
{
    std::vector<QString> open;
    std::size_t deepest = 0;
    scan(html, [](QStringView) {}, [&](const Tag& tag) {
        if (tag.closing) {
            const auto it = std::find(open.rbegin(), open.rend(), tag.name);
            if (it != open.rend())
                open.erase(std::prev(it.base()), open.end());
            return;
        }
        if (tag.empty)
            return;
        closeImplied(open, tag.name);
        open.push_back(tag.name);
        deepest = std::max(deepest, open.size());
    });
    return int(deepest);
}

bool IsWithin(const QString& html)
{
    return html.size() <= kMaxLength && Depth(html) <= kMaxDepth;
}

QString PlainText(const QString& html)
{
    QString out;
    scan(html.left(kMaxLength), [&](QStringView text) { out += text; }, [&](const Tag& tag) {
        if (endsBlock(tag))
            out += QLatin1Char('\n');
    });
    // Only character references are left to decode: the fragment holds no markup.
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    QString text = QTextDocumentFragment::fromHtml(QStringLiteral("<pre>") + out + QStringLiteral("</pre>")).toPlainText();
    static const QRegularExpression blankLines(QStringLiteral("\\n{3,}"));
    return text.replace(blankLines, QStringLiteral("\n\n")).trimmed();
}

} // namespace HTMLBounds
