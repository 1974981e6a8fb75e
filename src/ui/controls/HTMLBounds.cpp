#include "ui/controls/HTMLBounds.h"

#include "ui/controls/HTMLMarkupReader.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <vector>

namespace HTMLBounds {

namespace {

using Tag = HTMLMarkupReader::Tag;

// The elements whose place in Qt's tree follows rules of their own; every other name is Other.
enum class Kind {
    Other,
    Table,
    Section,
    Caption,
    Row,
    DataCell,
    HeaderCell,
    Paragraph,
    ListItem,
    DefList,
    DefItem,
    Body,
    Head,
    Empty,
    StyleSheet
};
enum class Display { Inline, Block, Table, None };

struct Element
{
    QString tag;
    Kind kind = Kind::Other;
    Display display = Display::Inline;
    // False when Qt may read the element differently: its name was not read for sure, or a style (its own, an
    // ancestor's or a style sheet's) may change its display.
    bool certainName = true;
    bool certainLook = true;
};

struct Info
{
    Kind kind;
    Display display;
};

// Qt's own table of elements, as far as the tree depends on it: every other name, known to Qt or not, is inline.
// Where a display is in doubt (address) the table says block, which closes less.
Info infoOf(const QString& tag)
{
    static const QHash<QString, Info> known = [] {
        QHash<QString, Info> table;
        for (const char* name :
            { "address", "blockquote", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "pre", "ul" })
            table.insert(QLatin1String(name), { Kind::Other, Display::Block });
        for (const char* name : { "script", "title" })
            table.insert(QLatin1String(name), { Kind::Other, Display::None });
        table.insert(QStringLiteral("br"), { Kind::Empty, Display::Inline });
        table.insert(QStringLiteral("img"), { Kind::Empty, Display::Inline });
        table.insert(QStringLiteral("hr"), { Kind::Empty, Display::Block });
        table.insert(QStringLiteral("meta"), { Kind::Empty, Display::None });
        table.insert(QStringLiteral("style"), { Kind::StyleSheet, Display::None });
        table.insert(QStringLiteral("link"), { Kind::StyleSheet, Display::None });
        table.insert(QStringLiteral("table"), { Kind::Table, Display::Table });
        for (const char* name : { "thead", "tbody", "tfoot" })
            table.insert(QLatin1String(name), { Kind::Section, Display::Table });
        table.insert(QStringLiteral("caption"), { Kind::Caption, Display::Block });
        table.insert(QStringLiteral("tr"), { Kind::Row, Display::Table });
        table.insert(QStringLiteral("td"), { Kind::DataCell, Display::Block });
        table.insert(QStringLiteral("th"), { Kind::HeaderCell, Display::Block });
        table.insert(QStringLiteral("p"), { Kind::Paragraph, Display::Block });
        table.insert(QStringLiteral("li"), { Kind::ListItem, Display::Block });
        table.insert(QStringLiteral("dl"), { Kind::DefList, Display::Block });
        table.insert(QStringLiteral("dt"), { Kind::DefItem, Display::Block });
        table.insert(QStringLiteral("dd"), { Kind::DefItem, Display::Block });
        table.insert(QStringLiteral("body"), { Kind::Body, Display::Block });
        table.insert(QStringLiteral("qt"), { Kind::Body, Display::Block });
        table.insert(QStringLiteral("head"), { Kind::Head, Display::None });
        return table;
    }();
    return known.value(tag, { Kind::Other, Display::Inline });
}

// Whether Qt lets an element of `kind` be a child of one of `parent`; the root takes every element.
bool allowedIn(Kind kind, Kind parent)
{
    switch (kind) {
    case Kind::Row:
        return parent == Kind::Table || parent == Kind::Section;
    case Kind::DataCell:
    case Kind::HeaderCell:
        return parent == Kind::Row;
    case Kind::Section:
    case Kind::Caption:
        return parent == Kind::Table;
    case Kind::DefItem:
        return parent == Kind::DefList;
    case Kind::Body:
        return parent != Kind::Head;
    default:
        return true;
    }
}

bool hasContext(Kind kind)
{
    return !allowedIn(kind, Kind::Head);
}

// The open elements of Qt's tree as the page is read: Qt's rules for where an element goes, applied so that the
// depth counted is never less than Qt's. Where Qt's choice hangs on what is not known for sure, nothing is closed
// and every element Qt might add is counted.
class OpenElements
{
public:
    explicit OpenElements(int limit)
        : m_limit(std::size_t(std::max(limit, 0)))
    {
    }

    // False once the depth has passed the limit.
    bool Take(const Tag& tag)
    {
        if (tag.closing)
            close(tag);
        else
            open(tag);
        return m_open.size() <= m_limit;
    }

    int Deepest() const { return int(m_deepest); }

private:
    enum : std::ptrdiff_t { kRoot = -1, kUnsure = -2 };
    enum class Step { Pass, Stop, Unsure };

    // Walks up from the innermost open element: the index of the first that `step` stops at, kRoot when it passes
    // them all, kUnsure when it cannot tell.
    template <class StepFn> std::ptrdiff_t walkUp(StepFn step) const
    {
        for (std::ptrdiff_t i = std::ptrdiff_t(m_open.size()) - 1; i >= 0; --i) {
            switch (step(m_open[std::size_t(i)])) {
            case Step::Stop:
                return i;
            case Step::Unsure:
                return kUnsure;
            case Step::Pass:
                break;
            }
        }
        return kRoot;
    }

    std::ptrdiff_t walkUpTo(Kind kind) const
    {
        return walkUp([kind](const Element& e) {
            return !e.certainName ? Step::Unsure : e.kind == kind ? Step::Stop : Step::Pass;
        });
    }

    void push(Element e)
    {
        m_open.push_back(std::move(e));
        m_deepest = std::max(m_deepest, m_open.size());
    }

    void pushUnsure(int count)
    {
        for (int i = 0; i < count; ++i)
            push(Element { {}, Kind::Other, Display::Inline, false, false });
    }

    // Qt adds a table and a row around a cell that has no row, and a table around a row that has no table.
    void addMissingTable(Kind kind)
    {
        if (kind != Kind::DataCell && kind != Kind::Row)
            return;
        const std::ptrdiff_t at = walkUpTo(kind == Kind::DataCell ? Kind::Row : Kind::Table);
        if (at == kUnsure) {
            pushUnsure(kind == Kind::DataCell ? 2 : 1);
        } else if (at == kRoot) {
            push(Element { QStringLiteral("table"), Kind::Table, Display::Table });
            if (kind == Kind::DataCell)
                push(Element { QStringLiteral("tr"), Kind::Row, Display::Table });
        }
    }

    // A paragraph closes the inline elements around it up to the nearest block, and that block when it is a
    // paragraph.
    void closeForParagraph()
    {
        const std::ptrdiff_t block = walkUp([](const Element& e) {
            return !e.certainName || !e.certainLook ? Step::Unsure
                : e.display == Display::Block       ? Step::Stop
                                                    : Step::Pass;
        });
        if (block >= 0 && m_open[std::size_t(block)].kind == Kind::Paragraph)
            m_open.resize(std::size_t(block) + 1);
    }

    void open(const Tag& tag)
    {
        if (!tag.name.certain) {
            // It may be any element: a cell with its table and row, one that holds others, or one that holds none.
            pushUnsure(3);
            return;
        }
        const Info info = infoOf(tag.name.text);
        if (info.kind == Kind::StyleSheet)
            m_styleSheets = true;
        addMissingTable(info.kind);
        if (info.kind == Kind::Paragraph)
            closeForParagraph();
        if ((info.kind == Kind::Paragraph || info.kind == Kind::ListItem) && !m_open.empty()
            && m_open.back().certainName && m_open.back().kind == info.kind)
            m_open.pop_back();
        if (hasContext(info.kind)) {
            const std::ptrdiff_t parent = walkUp([&](const Element& e) {
                return !e.certainName ? Step::Unsure : allowedIn(info.kind, e.kind) ? Step::Stop : Step::Pass;
            });
            if (parent != kUnsure)
                m_open.resize(std::size_t(parent + 1));
        }
        if (tag.closed || info.kind == Kind::Empty)
            return;
        const Element* parent = m_open.empty() ? nullptr : &m_open.back();
        push(Element { tag.name.text, info.kind,
            parent && parent->display == Display::None ? Display::None : info.display, true,
            !tag.styled && !m_styleSheets && (!parent || parent->certainLook) });
    }

    // A closing tag closes the nearest open element of its name and everything inside it; one that matches none
    // is ignored.
    void close(const Tag& tag)
    {
        if (!tag.name.certain || tag.name.text.isEmpty())
            return;
        const std::ptrdiff_t at = walkUp([&](const Element& e) {
            return !e.certainName ? Step::Unsure : e.tag == tag.name.text ? Step::Stop : Step::Pass;
        });
        if (at >= 0)
            m_open.resize(std::size_t(at));
    }

    std::vector<Element> m_open;
    std::size_t m_deepest = 0;
    std::size_t m_limit;
    bool m_styleSheets = false;
};

bool endsBlock(const Tag& tag)
{
    static const QRegularExpression block(
        QStringLiteral("^(br|p|div|li|tr|h[1-6]|table|ul|ol|dl|dt|dd|blockquote|pre)$"));
    return (tag.closing || tag.name.text == QLatin1String("br") || tag.name.text == QLatin1String("p"))
        && block.match(tag.name.text).hasMatch();
}

bool hidesText(const QString& name)
{
    return name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("title");
}

} // namespace

int Depth(const QString& html, int limit)
{
    OpenElements open(limit);
    HTMLMarkupReader(html).Read([](QStringView) {}, [&](const Tag& tag) { return open.Take(tag); });
    return open.Deepest();
}

bool IsWithin(const QString& html)
{
    return html.size() <= kMaxLength && Depth(html) <= kMaxDepth;
}

QString PlainText(const QString& html)
{
    QString out;
    QString hiddenIn; // the script, style or title whose text is not shown
    HTMLMarkupReader(QStringView(html).left(kMaxLength))
        .Read(
            [&](QStringView text) {
                if (hiddenIn.isEmpty())
                    out += text;
            },
            [&](const Tag& tag) {
                if (!hiddenIn.isEmpty()) {
                    if (tag.closing && tag.name.text == hiddenIn)
                        hiddenIn.clear();
                } else if (!tag.closing && !tag.closed && hidesText(tag.name.text)) {
                    hiddenIn = tag.name.text;
                } else if (endsBlock(tag)) {
                    out += QLatin1Char('\n');
                }
                return true;
            });
    // Only character references are left to decode: every "<" started a tag.
    QString text
        = QTextDocumentFragment::fromHtml(QStringLiteral("<pre>") + out + QStringLiteral("</pre>")).toPlainText();
    static const QRegularExpression blankLines(QStringLiteral("\\n{3,}"));
    return text.replace(blankLines, QStringLiteral("\n\n")).trimmed();
}

} // namespace HTMLBounds
