#include "support/gui/GuiTestKit.h"
#include "ui/controls/HTMLBounds.h"
#include "ui/controls/HTMLViewerVBK.h"

#include <QTextFrame>

namespace {

QString repeated(const QString& part, int times)
{
    return part.repeated(times);
}

TEST(HTMLBounds, DepthCountsElementsAsTheyNest)
{
    const struct
    {
        QString html;
        int depth;
    } cases[] = {
        { "", 0 },
        { "<html><body><p>a</p><p>b <b>bold</b></p></body></html>", 4 },
        // Elements a page leaves open close as a browser closes them.
        { repeated("<p>para <b>bold ", 100), 2 },
        { "<ul><li>a<li>b<li><ul><li>c<li>d</ul></ul>", 4 },
        { "<table><tr><td>a<td>b<tr><td>c</table>", 3 },
        { "<br><br/><img src=x><hr><p/>", 0 },
        { "</div></div><b>stray closing tags</b>", 1 },
        // Markup inside a quoted value, a comment or a script is no element.
        { "<div title=\"<div><div>\" class='<div>'>x</div>", 1 },
        { "<!-- <div><div><div> --><p>", 1 },
        { "<script>if (a < b) s = '<div><div>';</script>", 1 },
        { "a < b <div>", 1 },
        // A quote that opens no value hides nothing.
        { "<td x=a\"><div><div>\"", 3 },
        { repeated("<table><tr><td>", 40), 120 },
        { repeated("<DIV>", 40), 40 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLBounds::Depth(c.html), c.depth) << c.html.left(80).toStdString();
}

TEST(HTMLBounds, PlainTextKeepsTheWordsAndTheirLines)
{
    EXPECT_EQ(HTMLBounds::PlainText("<h1>Tarnwick &amp; you</h1><script>alert('x')</script><p>a &lt;b&gt;"
                                    "<br>c&#233;<!-- hidden --></p><ul><li>one</li><li>two</li></ul>"),
        QString::fromUtf8("Tarnwick & you\n\na <b>\nc\u00e9\none\ntwo"));
}

// The release notes and notices of a server reach this viewer: a page nested beyond what the rich-text engine can
// lay out is shown as its text, and a sane page stays HTML.
TEST(HTMLBounds, TheViewerShowsADeepPageAsItsText)
{
    HTMLViewerVBK viewer;
    viewer.resize(400, 300);
    GuiTestKit::ShowAndWait(&viewer);
    viewer.LoadTemporaryPageVBK(repeated("<table><tr><td>", 3000) + "deep");
    GuiTestKit::Grab(&viewer);
    EXPECT_EQ(viewer.toPlainText(), "deep");
    EXPECT_TRUE(viewer.document()->rootFrame()->childFrames().isEmpty());

    viewer.LoadTemporaryPageVBK("<p>Faster <b>previews</b></p><table><tr><td>1</td><td>2</td></tr></table>");
    GuiTestKit::Grab(&viewer);
    EXPECT_EQ(viewer.document()->rootFrame()->childFrames().size(), 1); // the table
    EXPECT_TRUE(viewer.toPlainText().startsWith("Faster previews"));

    // A page too long is shown as its text too.
    viewer.LoadTemporaryPageVBK("<table><tr><td>cell</td></tr></table>"
        + repeated("<p>news</p>\n", int(HTMLBounds::kMaxLength / 12)));
    EXPECT_TRUE(viewer.document()->rootFrame()->childFrames().isEmpty());
    EXPECT_TRUE(viewer.toPlainText().startsWith("cell\n"));
}

} // namespace
