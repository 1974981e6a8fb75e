#pragma once

// Pages from outside that once held Qt's rich-text layout for seconds to minutes (nested and floating tables, long
// words and lists, floating pictures, preformatted lines), and the shapes that cost the viewer's safe page most
// (changes of look, breaks, separators, deep lists), each filled up to a page's length.
#include <QString>

#include <vector>

struct HostilePage
{
    const char* name;
    QString html;
    QString shows; // what the viewer's text starts with
};

inline QString TableTree(int depth)
{
    QString cells;
    for (int i = 0; i < 3; ++i)
        cells += QStringLiteral("<td>") + (depth > 0 ? TableTree(depth - 1) : QStringLiteral("cell")) + "</td>";
    return QStringLiteral("<table><tr>") + cells + QStringLiteral("</tr></table>");
}

// `length` characters: `opening` once, then `part` over and over.
inline QString FilledPage(const QString& opening, const QString& part, qsizetype length)
{
    const QString page = opening + part.repeated(int((length - opening.size()) / part.size() + 1));
    return page.left(length);
}

inline std::vector<HostilePage> HostilePages(qsizetype length)
{
    const QString x = QStringLiteral("x");
    return {
        { "a tree of tables 3 wide and 7 deep", FilledPage({}, TableTree(6), length), "cell\ncell" },
        { "floating one-cell tables", FilledPage({}, "<table align=left><tr><td>cell</td></tr></table>", length),
            "cell\ncell" },
        { "9 nested tables around one long word", FilledPage(QStringLiteral("<table><tr><td>").repeated(9), x, length),
            "xxxx" },
        { "a long list", FilledPage("<ul>", "<li>item", length), "item\nitem" },
        { "one long word", FilledPage({}, x, length), "xxxx" },
        { "floating pictures", FilledPage({}, "<img align=left width=40 height=40 src=p.png>word ", length),
            "word word" },
        { "preformatted lines in tables", FilledPage("<table><tr><td><table><tr><td><pre>", "line\n", length),
            "line\nline" },
        { "a change of look at every letter", FilledPage({}, "<b>x</b><i>y</i><a href=z>z</a>", length), "xyz" },
        { "line breaks", FilledPage(x, "<br>", length), "x\n" },
        { "paragraph separators", FilledPage(x, QStringLiteral("\u2029x"), length), "x x" },
        { "preformatted line ends", FilledPage("<pre>x", QStringLiteral("\n\r\u2029"), length), "x\n" },
        { "lists nested in lists", FilledPage({}, "<ol><li>x", length), "x\nx" },
        { "short paragraphs", FilledPage({}, "<p>x", length), "x\nx" },
        { "short headings", FilledPage({}, "<h1>x<b>y</b>", length), "xy\nxy" },
        { "long words of references", FilledPage({}, "&amp;&#x41;", length), "&A&A" },
        { "words at the longest", FilledPage({}, x.repeated(255) + " ", length), "xxxx" },
    };
}
