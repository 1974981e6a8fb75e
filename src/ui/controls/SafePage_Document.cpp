#include "ui/controls/SafePage.h"

#include <QColor>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// The look of Qt's own headings h1 to h6: a larger bold font and the space above it.
constexpr int kHeadingSizeAdjustment[6] = { 3, 2, 1, 0, -1, -2 };
constexpr int kHeadingTop[6] = { 18, 16, 14, 12, 12, 12 };
constexpr int kParagraphGap = 12;

QTextBlockFormat blockFormat(const SafePage::Block& block, const SafePage::Block* previous)
{
    QTextBlockFormat format;
    if (block.heading > 0)
        format.setHeadingLevel(block.heading);
    // Items of one list, and what else their lists hold, follow one another without a gap.
    const int top = !previous                      ? 0
        : block.heading > 0                        ? kHeadingTop[block.heading - 1]
        : block.indent > 0 && previous->indent > 0 ? 0
                                                   : kParagraphGap;
    format.setTopMargin(top);
    if (block.list < 0)
        format.setIndent(block.indent);
    return format;
}

QTextListFormat listFormat(const SafePage::List& list)
{
    static const QTextListFormat::Style bullets[] = { QTextListFormat::ListDisc, QTextListFormat::ListCircle,
        QTextListFormat::ListSquare, QTextListFormat::ListSquare };
    QTextListFormat format;
    format.setStyle(list.ordered ? QTextListFormat::ListDecimal : bullets[list.depth - 1]);
    format.setIndent(list.depth);
    return format;
}

QTextCharFormat charFormat(
    const SafePage::Block& block, const SafePage::Look& look, const QUrl& base, const QColor& linkColour)
{
    QTextCharFormat format;
    if (block.heading > 0) {
        format.setProperty(QTextFormat::FontSizeAdjustment, kHeadingSizeAdjustment[block.heading - 1]);
        format.setFontWeight(QFont::Bold);
    }
    if (look.bold)
        format.setFontWeight(QFont::Bold);
    if (look.italic)
        format.setFontItalic(true);
    if (!look.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(base.resolved(QUrl(look.link)).toString(QUrl::FullyEncoded));
        format.setForeground(linkColour);
        format.setFontUnderline(true);
    }
    return format;
}

} // namespace

void SafePage::Fill(QTextDocument& document, const QUrl& base, const QColor& linkColour) const
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    std::vector<QTextList*> shownLists(lists.size(), nullptr);
    const Block* previous = nullptr;
    for (const Block& block : blocks) {
        if (previous)
            cursor.insertBlock(blockFormat(block, previous), QTextCharFormat());
        else
            cursor.setBlockFormat(blockFormat(block, previous));
        if (block.list >= 0) {
            QTextList*& list = shownLists[std::size_t(block.list)];
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(listFormat(lists[std::size_t(block.list)]));
        }
        for (const Run& run : block.runs) {
            QTextCharFormat format = charFormat(block, run.look, base, linkColour);
            if (!run.anchors.isEmpty()) {
                format.setAnchor(true);
                format.setAnchorNames(run.anchors);
            }
            cursor.insertText(run.text, format);
        }
        previous = &block;
    }
    cursor.endEditBlock();
}
