#include "ui/controls/SafePage.h"

#include "foundation/HTMLTokenizer.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

using Token = HTMLTokenizer::Token;

const QChar kLineBreak = QChar::LineSeparator;
const QChar kEllipsis = QChar(0x2026);
// Lists nested deeper than this are counted, so that their closing tags match, but not told apart.
constexpr std::size_t kMaxTrackedLists = 64;

// What an element is to the page: everything not named here only holds text.
enum class Role { Inline, Block, Heading, List, Item, Pre, Break, Bold, Italic, Link, Hidden };

Role roleOf(const QString& name)
{
    static const QHash<QString, Role> roles = [] {
        QHash<QString, Role> table;
        for (const char* block : { "p", "div", "address", "article", "aside", "blockquote", "body", "caption", "center",
                 "dd", "details", "dialog", "dl", "dt", "fieldset", "figcaption", "figure", "footer", "form", "header",
                 "hgroup", "hr", "html", "legend", "main", "nav", "section", "summary", "table", "tbody", "td", "tfoot",
                 "th", "thead", "tr" })
            table.insert(QLatin1String(block), Role::Block);
        for (const char* heading : { "h1", "h2", "h3", "h4", "h5", "h6" })
            table.insert(QLatin1String(heading), Role::Heading);
        for (const char* list : { "ul", "ol", "menu", "dir" })
            table.insert(QLatin1String(list), Role::List);
        for (const char* pre : { "pre", "listing", "plaintext" })
            table.insert(QLatin1String(pre), Role::Pre);
        for (const char* bold : { "b", "strong" })
            table.insert(QLatin1String(bold), Role::Bold);
        for (const char* italic : { "i", "em", "cite", "dfn", "var" })
            table.insert(QLatin1String(italic), Role::Italic);
        table.insert(QStringLiteral("li"), Role::Item);
        table.insert(QStringLiteral("br"), Role::Break);
        table.insert(QStringLiteral("a"), Role::Link);
        // Drawings and formulas: their text is no text of the page.
        table.insert(QStringLiteral("svg"), Role::Hidden);
        table.insert(QStringLiteral("math"), Role::Hidden);
        return table;
    }();
    return roles.value(name, Role::Inline);
}

// White space as HTML collapses it; the paragraph and line separators would make blocks and lines of their own.
bool collapses(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0x2028 || c == 0x2029;
}

// Controls, and the characters the rich-text document reserves for its frames and objects.
bool dropped(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || c == 0xFFFC || c == 0xFFFE
        || c == 0xFFFF;
}

class PageBuilder
{
public:
    SafePage Build(QStringView html)
    {
        HTMLTokenizer tokens(html.left(SafePage::kMaxInput));
        Token token;
        while (!m_full && tokens.Next(token)) {
            switch (token.kind) {
            case Token::Kind::Text:
                text(token.text);
                break;
            case Token::Kind::Open:
                open(token);
                break;
            case Token::Kind::Close:
                close(token.name);
                break;
            }
        }
        endBlock();
        // Places after the last text lead to the page's end.
        if (!m_anchors.isEmpty() && !m_page.blocks.empty())
            m_page.blocks.back().runs.back().anchors += m_anchors;
        return std::move(m_page);
    }

private:
    struct OpenList
    {
        bool ordered;
        int id = -1; // in the page's lists, once an item of it is shown
    };

    void open(const Token& token)
    {
        const Role role = roleOf(token.name);
        if (m_hidden > 0 || role == Role::Hidden) {
            m_hidden += role == Role::Hidden;
            return;
        }
        if (endsBlock(role))
            endBlock();
        place(token.id);
        if (role == Role::Link)
            place(token.anchorName);
        switch (role) {
        case Role::Break:
            lineBreak();
            break;
        case Role::Bold:
        case Role::Italic:
        case Role::Link:
            changeLook(role, 1, token.href);
            break;
        case Role::Heading:
            m_heading = token.name[1].digitValue();
            break;
        case Role::List:
            m_itemPending = false;
            if (m_lists.size() < kMaxTrackedLists)
                m_lists.push_back({ token.name == QLatin1String("ol") });
            else
                ++m_untrackedLists;
            break;
        case Role::Item:
            m_itemPending = !m_lists.empty();
            break;
        case Role::Pre:
            ++m_pre;
            m_skipLineEnd = true;
            break;
        default:
            break;
        }
    }

    void close(const QString& name)
    {
        const Role role = roleOf(name);
        if (m_hidden > 0) {
            m_hidden -= role == Role::Hidden;
            return;
        }
        if (endsBlock(role))
            endBlock();
        switch (role) {
        case Role::Break: // "</br>" breaks the line as "<br>" does
            lineBreak();
            break;
        case Role::Bold:
        case Role::Italic:
        case Role::Link:
            changeLook(role, -1, {});
            break;
        case Role::Heading:
            m_heading = 0;
            break;
        case Role::List:
            m_itemPending = false;
            if (m_untrackedLists > 0)
                --m_untrackedLists;
            else if (!m_lists.empty())
                m_lists.pop_back();
            break;
        case Role::Item:
            m_itemPending = false;
            break;
        case Role::Pre:
            m_pre = std::max(0, m_pre - 1);
            break;
        default:
            break;
        }
    }

    static bool endsBlock(Role role)
    {
        return role == Role::Block || role == Role::Heading || role == Role::List || role == Role::Item
            || role == Role::Pre;
    }

    // A place a link into the page may lead to: it goes with the next text put.
    void place(const QString& name)
    {
        if (name.isEmpty() || name.size() > SafePage::kMaxAnchorLength || m_anchorCount >= SafePage::kMaxAnchors)
            return;
        ++m_anchorCount;
        m_anchors << name;
    }

    // An element of bold, italic or a link opens (`step` 1) or closes (-1). A space before it keeps the look it had.
    void changeLook(Role role, int step, const QString& href)
    {
        flushSpace();
        if (role == Role::Bold)
            m_bold = std::max(0, m_bold + step);
        else if (role == Role::Italic)
            m_italic = std::max(0, m_italic + step);
        else
            m_link = step > 0 ? linkOf(href) : QString();
        m_look = { m_bold > 0, m_italic > 0, m_link };
    }

    void text(const QString& text)
    {
        if (m_hidden > 0)
            return;
        for (const QChar c : text) {
            if (m_full)
                return;
            character(c.unicode());
        }
    }

    void character(char16_t c)
    {
        if (m_pre > 0 && (c == u'\n' || c == 0x2028 || c == 0x2029)) {
            // The line end just after "<pre>" is no line of its own.
            if (!std::exchange(m_skipLineEnd, false))
                lineBreak();
            return;
        }
        if (m_pre > 0 && c == u'\r')
            return;
        m_skipLineEnd = false;
        if (m_pre == 0 && collapses(c)) {
            m_pendingSpace = m_lineHasText;
            return;
        }
        if (c == u'\t')
            c = u' ';
        if (dropped(c) || (!m_inBlock && !startBlock()))
            return;
        flushSpace();
        append(QChar(c));
    }

    // One character of text, within the bounds of its word, its block and the page.
    void append(QChar c)
    {
        if (c.isLowSurrogate()) {
            // The second half of a character goes where the first went.
            if (std::exchange(m_highSurrogatePut, false))
                put(c);
            return;
        }
        m_highSurrogatePut = false;
        if (m_blockCut)
            return;
        const bool space = c.isSpace();
        if (space) {
            m_wordLength = 0;
            m_wordCut = false;
        } else if (m_wordLength >= SafePage::kMaxWord) {
            if (!std::exchange(m_wordCut, true))
                put(kEllipsis);
            return;
        }
        if (m_blockLength >= SafePage::kMaxBlockLength) {
            m_blockCut = true;
            put(kEllipsis);
            return;
        }
        if (m_characters >= SafePage::kMaxCharacters) {
            finish();
            return;
        }
        m_wordLength += !space;
        m_lineHasText = true;
        m_highSurrogatePut = c.isHighSurrogate();
        put(c);
    }

    // A space seen before the text that follows it, in the look it was seen in.
    void flushSpace()
    {
        if (std::exchange(m_pendingSpace, false) && m_inBlock && m_lineHasText) {
            // A place seen after the space begins with the text after it.
            const QStringList anchors = std::exchange(m_anchors, {});
            append(QChar(u' '));
            m_anchors = anchors;
        }
    }

    void lineBreak()
    {
        if (!m_inBlock && !startBlock())
            return;
        if (m_blockCut)
            return;
        if (m_lines >= SafePage::kMaxLines || m_characters >= SafePage::kMaxCharacters) {
            finish();
            return;
        }
        ++m_lines;
        m_pendingSpace = false;
        m_lineHasText = false;
        m_wordLength = 0;
        m_wordCut = false;
        put(kLineBreak);
    }

    bool startBlock()
    {
        if (m_lines >= SafePage::kMaxLines) {
            finish();
            return false;
        }
        ++m_lines;
        m_inBlock = true;
        m_block = {};
        m_blockRuns = 0;
        m_blockLength = 0;
        m_blockCut = false;
        m_wordLength = 0;
        m_wordCut = false;
        m_lineHasText = false;
        m_pendingSpace = false;
        m_block.heading = m_heading;
        m_block.indent = std::min(int(m_lists.size()) + m_untrackedLists, SafePage::kMaxListDepth);
        if (std::exchange(m_itemPending, false) && !m_lists.empty() && m_items < SafePage::kMaxListItems) {
            ++m_items;
            OpenList& list = m_lists.back();
            if (list.id < 0) {
                list.id = int(m_page.lists.size());
                m_page.lists.push_back({ list.ordered, std::min(int(m_lists.size()), SafePage::kMaxListDepth) });
            }
            m_block.list = list.id;
        }
        return true;
    }

    void endBlock()
    {
        if (!std::exchange(m_inBlock, false))
            return;
        m_pendingSpace = false;
        m_lineHasText = false;
        std::vector<SafePage::Run>& runs = m_block.runs;
        if (runs.empty())
            return;
        // A break at the end of a block makes no line of its own.
        if (runs.back().text.endsWith(kLineBreak)) {
            runs.back().text.chop(1);
            if (runs.back().text.isEmpty() && runs.size() > 1) {
                const QStringList anchors = runs.back().anchors;
                runs.pop_back();
                runs.back().anchors += anchors;
            }
        }
        m_page.blocks.push_back(std::move(m_block));
    }

    // The page is full: an ellipsis says that more was left out, and nothing more is read.
    void finish()
    {
        if (std::exchange(m_full, true))
            return;
        if (m_inBlock) {
            if (!m_blockCut && !m_wordCut)
                put(kEllipsis);
        } else if (!m_page.blocks.empty()) {
            m_page.blocks.back().runs.back().text += kEllipsis;
        }
    }

    void put(QChar c)
    {
        std::vector<SafePage::Run>& runs = m_block.runs;
        // A place starts a run of its own, so that a link to it leads to its line; past the bounds on runs, the
        // run in hand takes it.
        if (runs.empty()) {
            runs.push_back({ {}, m_look, {} });
        } else if ((runs.back().look != m_look || !m_anchors.isEmpty()) && m_runs < SafePage::kMaxRuns
            && m_blockRuns < SafePage::kMaxRunsPerBlock) {
            runs.push_back({ {}, m_look, {} });
            ++m_runs;
            ++m_blockRuns;
        }
        if (!m_anchors.isEmpty())
            runs.back().anchors += std::exchange(m_anchors, {});
        runs.back().text += c;
        ++m_characters;
        ++m_blockLength;
    }

    static QString linkOf(const QString& href)
    {
        const QString link = href.trimmed();
        return link.size() <= SafePage::kMaxLinkLength ? link : QString();
    }

    SafePage m_page;
    bool m_full = false;
    int m_characters = 0;
    int m_lines = 0;
    int m_runs = 0;
    int m_items = 0;

    // Where the text is, as the tags so far say.
    std::vector<OpenList> m_lists;
    int m_untrackedLists = 0;
    bool m_itemPending = false; // an item has begun and its first block has not
    int m_heading = 0;
    int m_pre = 0;
    bool m_skipLineEnd = false;
    int m_hidden = 0;
    int m_bold = 0;
    int m_italic = 0;
    QString m_link;
    SafePage::Look m_look;
    QStringList m_anchors; // places seen and not yet put
    int m_anchorCount = 0;

    // The block being built.
    SafePage::Block m_block;
    bool m_inBlock = false;
    int m_blockRuns = 0;
    int m_blockLength = 0;
    bool m_blockCut = false;
    int m_wordLength = 0;
    bool m_wordCut = false;
    bool m_lineHasText = false;
    bool m_pendingSpace = false;
    bool m_highSurrogatePut = false;
};

} // namespace

SafePage SafePage::FromHTML(QStringView html)
{
    return PageBuilder().Build(html);
}
