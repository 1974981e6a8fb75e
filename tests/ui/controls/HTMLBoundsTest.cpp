#include "ui/controls/HTMLBounds.h"
#include "support/gui/GuiTestKit.h"
#include "support/TestSupport.h"
#include "ui/controls/HTMLViewerVBK.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextFrame>

namespace {

QString repeated(const QString& part, int times)
{
    return part.repeated(times);
}

// The deepest nesting of frames (tables) in the document Qt builds of a page.
int frameDepth(const QTextFrame* frame)
{
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, 1 + frameDepth(child));
    return deepest;
}

int qtFrameDepth(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return frameDepth(document.rootFrame());
}

TEST(HTMLBounds, DepthCountsElementsAsQtNestsThem)
{
    const struct
    {
        QString html;
        int depth;
    } cases[] = {
        { "", 0 },
        { "<html><body><p>a</p><p>b <b>bold</b></p></body></html>", 4 },
        // Elements a page leaves open close as Qt closes them.
        { repeated("<p>para <b>bold ", 100), 2 },
        { "<ul><li>a<li>b<li><ul><li>c<li>d</ul></ul>", 4 },
        { "<table><tr><td>a<td>b<tr><td>c</table>", 3 },
        { "<dl><dt>a<dd>b<dt>c</dl>", 2 },
        { "<br><br/><img src=x><hr><p/>", 0 },
        { "</div></div><b>stray closing tags</b>", 1 },
        // A cell without a row gets a table and a row around it.
        { "<td>cell", 3 },
        { "<tr><td>cell", 3 },
        // Markup inside a quoted value or a comment is no element.
        { "<div title=\"<div><div>\" class='<div>'>x</div>", 1 },
        { "<!-- <div><div><div> --><p>", 1 },
        // A "<" always starts a tag, in a script as anywhere.
        { "a < b <div>", 1 },
        { "<script><div><div></script>", 3 },
        // A quote that starts no word hides nothing.
        { "<td x=a\"><div><div>\"", 5 },
        // The spellings Qt reads as elements: a space after "<", a quoted name, a character reference.
        { "< table>< tr>< td>", 3 },
        { "<\"table\"><'tr'><t&#100;>", 3 },
        { "<DIV><DiV>", 2 },
        // And the closing tags it ignores: a space after "</".
        { "<div></ div><div>", 2 },
        // A named reference in a name may stand for any element: the deepest reading is counted.
        { "<t&amp;d>", 3 },
        // li and option close no table around them.
        { repeated("<li><table><tr><td>", 3), 12 },
        { repeated("<option><table><tr><td>", 3), 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLBounds::Depth(c.html, 100), c.depth) << c.html.left(80).toStdString();
}

// The count is never less than the nesting Qt builds, whatever the spelling.
TEST(HTMLBounds, DepthIsNeverBelowQtsOwnTables)
{
    const QString shapes[] = {
        "<table><tr><td>",
        "< table>< tr>< td>",
        "<td>",
        "<tr><td>x",
        "<li><td>",
        "<option><table><tr><td>",
        "<p><b><td>",
        "<table><tr><td></ td></ tr></ table>",
        "<\"table\"><\"tr\"><\"td\">",
        "<t&#97;ble><tr><td>",
        "<table x='>'><tr/ ><td>",
        "<table><tr><td></t&amp;d>",
        "<dl><dd><table><tr><td>",
    };
    for (const QString& shape : shapes) {
        const QString html = repeated(shape, 6) + "x";
        const int qt = qtFrameDepth(html);
        EXPECT_GE(HTMLBounds::Depth(html, 1000), qt) << shape.toStdString();
        EXPECT_GT(qt, 0) << shape.toStdString(); // the shape does nest in Qt
    }
}

// The worst shapes at the length limit are judged at once: the count stops as soon as it passes the limit and
// never walks deeper than it.
TEST(HTMLBounds, TheWorstShapesAreJudgedWithoutDelay)
{
    // The part repeated to just under the length limit, with room for a few more characters.
    const auto filled
        = [](const QString& part) { return part.repeated(int((HTMLBounds::kMaxLength - 128) / part.size())); };
    const struct
    {
        QString html;
        bool within;
    } cases[] = {
        { filled("<p>para <b>bold "), true }, // implied closes
        { filled("</i>") + "<b>", true }, // stray closing tags
        { filled("<b>"), false },
        { QString("<b>").repeated(32) + filled("</i>"), true },
        { filled("<li>one"), true },
        { filled("<ul><li>"), false },
        { filled("<td>"), true },
        { filled("< table>< tr>< td>"), false },
        { filled("<li><table><tr><td>"), false },
    };
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(HTMLBounds::IsWithin(c.html), c.within) << c.html.left(40).toStdString();
        EXPECT_LT(timer.elapsed(), TestSupport::kHangGuardMs);
    }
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
    for (const QString& part : { QString("<table><tr><td>"), QString("< table>< tr>< td>"),
             QString("<li><table><tr><td>"), QString("<option><table><tr><td>") }) {
        viewer.LoadTemporaryPageVBK(repeated(part, 3000) + "deep");
        GuiTestKit::Grab(&viewer);
        EXPECT_EQ(viewer.toPlainText(), "deep") << part.toStdString();
        EXPECT_TRUE(viewer.document()->rootFrame()->childFrames().isEmpty());
    }

    viewer.LoadTemporaryPageVBK("<p>Faster <b>previews</b></p><table><tr><td>1</td><td>2</td></tr></table>");
    GuiTestKit::Grab(&viewer);
    EXPECT_EQ(viewer.document()->rootFrame()->childFrames().size(), 1); // the table
    EXPECT_TRUE(viewer.toPlainText().startsWith("Faster previews"));

    // A page too long is shown as its text too.
    viewer.LoadTemporaryPageVBK(
        "<table><tr><td>cell</td></tr></table>" + repeated("<p>news</p>\n", int(HTMLBounds::kMaxLength / 12)));
    EXPECT_TRUE(viewer.document()->rootFrame()->childFrames().isEmpty());
    EXPECT_TRUE(viewer.toPlainText().startsWith("cell\n"));
}

} // namespace
