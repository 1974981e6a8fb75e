#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <vector>

class QColor;
class QTextDocument;

// A page from outside (release notes, a notice) as the little the HTML viewer shows of it: headings, paragraphs,
// list items, bold and italic text, links, line breaks and the places that links into the page lead to. The rest of a
// page gives only its text: a table's cells become paragraphs; pictures, floats, styles and scripts are left out. Every
// count that costs the viewer layout time is bounded, so any page at all lays out at once: Qt's rich-text layout takes
// minutes over some pages a few kilobytes long (nested tables, floats, long words, long lists), and no bound on depth
// or length alone prevents it.
struct SafePage
{
    // Of the page, only the first kMaxInput characters are read.
    static constexpr qsizetype kMaxInput = 256 * 1024;
    // The text shown, over all blocks (the rest of the page is left out, which an ellipsis tells).
    static constexpr int kMaxCharacters = 32 * 1024;
    // Blocks and the line breaks inside them.
    static constexpr int kMaxLines = 2000;
    // A longer block, and a longer word, is cut with an ellipsis.
    static constexpr int kMaxBlockLength = 4000;
    static constexpr int kMaxWord = 256;
    // Deeper lists are shown at this depth; the items past kMaxListItems (whose cost to the document grows with the
    // square of their number) are shown without their bullets or numbers.
    static constexpr int kMaxListDepth = 4;
    static constexpr int kMaxListItems = 500;
    // Runs of one look (bold, italic, link): each one costs the layout more than its text. Past these, text takes the
    // look of the run before it.
    static constexpr int kMaxRuns = 1000;
    static constexpr int kMaxRunsPerBlock = 64;
    static constexpr int kMaxLinkLength = 2048;
    // The places that links into the page lead to (ids and anchors' names): longer names are no places.
    static constexpr int kMaxAnchors = 1000;
    static constexpr int kMaxAnchorLength = 256;

    struct Look
    {
        bool bold = false;
        bool italic = false;
        QString link; // empty: no link
        bool operator==(const Look&) const = default;
    };
    struct Run
    {
        QString text; // line breaks are U+2028
        Look look;
        QStringList anchors; // the places that begin with this run's text
    };
    struct List
    {
        bool ordered = false;
        int depth = 1; // 1 to kMaxListDepth
    };
    struct Block
    {
        int heading = 0; // 1 to 6 for a heading
        int indent = 0; // the depth of the lists around it
        int list = -1; // the list of which this block starts an item
        std::vector<Run> runs;
    };

    std::vector<Block> blocks;
    std::vector<List> lists;

    static SafePage FromHTML(QStringView html);

    // Replaces the document's contents with the page: each link resolved against `base` and drawn in `linkColour`,
    // each place an anchor of the document (QTextEdit::scrollToAnchor finds it).
    void Fill(QTextDocument& document, const QUrl& base, const QColor& linkColour) const;
};
