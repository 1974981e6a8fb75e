#include "ui/controls/SafePage.h"
#include "support/gui/GuiTestKit.h"
#include "support/HostilePages.h"
#include "ui/controls/HTMLViewerVBK.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

namespace {

// The document as a person reads it, one line per block: "h2 " before a heading, a list item's bullet ("•") or
// number, two spaces per level of a list, *bold*, _italic_, [a link](its address), {a place} a link may lead to and
// "|" for a line break.
QString shown(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        const int heading = block.blockFormat().headingLevel();
        if (heading > 0)
            line += QStringLiteral("h%1 ").arg(heading);
        if (QTextList* list = block.textList()) {
            line += QStringLiteral("  ").repeated(list->format().indent() - 1);
            line += list->format().style() == QTextListFormat::ListDecimal ? list->itemText(block) + " " : "• ";
        } else {
            line += QStringLiteral("  ").repeated(block.blockFormat().indent());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QString text = it.fragment().text().replace(QChar::LineSeparator, QLatin1Char('|'));
            if (format.fontWeight() >= QFont::Bold && heading == 0)
                text = "*" + text + "*";
            if (format.fontItalic())
                text = "_" + text + "_";
            if (!format.anchorHref().isEmpty())
                text = "[" + text + "](" + format.anchorHref() + ")";
            if (!format.anchorNames().isEmpty())
                text = "{" + format.anchorNames().join(',') + "}" + text;
            line += text;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString shownOf(const QString& html, const QUrl& base = {})
{
    QTextDocument document;
    SafePage::FromHTML(html).Fill(document, base, Qt::blue);
    return shown(document);
}

// What of a page is shown, and how.
TEST(SafePage, ShowsHeadingsParagraphsListsEmphasisLinksAndBreaks)
{
    const struct
    {
        const char* what;
        QString html;
        QString shows;
    } cases[] = {
        { "the program's own notes",
            "<html><head><meta charset=\"utf-8\"><title>Release Notes</title></head><body>"
            "<h1>Tarnwick 2</h1><p>Version 2.0.0: <b>faster</b> and <em>lighter</em>.</p>",
            "h1 Tarnwick 2\nVersion 2.0.0: *faster* and _lighter_." },
        { "headings", "<h3>Three</h3>text<h6>Six", "h3 Three\ntext\nh6 Six" },
        { "lists, nested, with what follows a nested list",
            "<ul><li>one<li><p>two</p><ol><li>a</li><li>b</ol>after</ul><p>end",
            "• one\n• two\n  1. a\n  2. b\n  after\nend" },
        { "lists deeper than shown", "<ul><li>1<ul><li>2<ul><li>3<ul><li>4<ul><li>5</ul></ul></ul></ul></ul>",
            "• 1\n  • 2\n    • 3\n      • 4\n      • 5" },
        { "a table's cells", "<table><tr><td>a</td><td>b <b>c</b></td></tr><tr><th>d</table>", "a\nb *c*\nd" },
        { "white space", "<p>  a \n\t b  </p>  <p> c</p>", "a b\nc" },
        { "line breaks", "<p>a<br> b<br><br>c<br></p>", "a|b||c" },
        { "preformatted text", "<pre>\nline 1\n  line 2\n</pre>", "line 1|  line 2" },
        { "character references", "&amp; &lt;b&gt; &eacute;&nbsp;&#x41;&#66 &#150; &nosuch; &amp",
            QString::fromUtf8("& <b> é\u00a0AB \u2013 &nosuch; &") },
        { "a \"<\" that starts no tag", "a < b > c", "a < b > c" },
        { "tags as browsers read them", "<P CLASS='a>b'>Up</P ><a title=\"x > y\" HREF=u>l</a><p title=\"cut",
            "Up\n[l](u)" },
        { "what is no text of the page",
            "<head><title>T</title><style>p{}</style><script>if (a<b) x()</script></head><!-- <p>c</p> -->"
            "<p>seen<svg><text>drawn</text></svg></p><template>t</template><img src=a.png alt=pic>",
            "seen" },
        { "tags left open and closed twice", "</b></ul></li>text<b>bold<p>still", "text*bold*\n*still*" },
        { "a space before and after a link", "see <a href=https://x.example>this</a> now",
            "see [this](https://x.example) now" },
        { "a word too long", QString(300, 'x'), QString(SafePage::kMaxWord, 'x') + QChar(0x2026) },
        { "separators and the document's own marks", QString::fromUtf8("a\u2029b\u2028c\uFDD0\uFFFCd\x01"), "a b cd" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownOf(c.html), c.shows) << c.what;
}

// Links open through the viewer's owner: a relative one resolved against the page, references decoded, and an
// anchor without an address is no link.
TEST(SafePage, LinksAreResolvedAgainstThePage)
{
    EXPECT_EQ(shownOf("<a href=\"more.html#fixes\">more</a> <a href='https://x.example/?a=1&amp;b=2'>x</a> "
                      "<a name=top>top</a> <a href=\""
                      + QString(SafePage::kMaxLinkLength + 1, 'y') + "\">long</a>",
                  QUrl::fromLocalFile("/app/Resources/HTML/releasenotes.html"))
                  .toStdString(),
        "[more](file:///app/Resources/HTML/more.html#fixes) [x](https://x.example/?a=1&b=2) {top}top long");
    EXPECT_EQ(shownOf("<a href=notes/2.1.html>n</a> <a href=#changes>c</a> <a href=/help/>h</a>",
                  QUrl("https://tarnwick.example/versions.php?app=Tarnwick%202&v=2"))
                  .toStdString(),
        "[n](https://tarnwick.example/notes/2.1.html) "
        "[c](https://tarnwick.example/versions.php?app=Tarnwick%202&v=2#changes) [h](https://tarnwick.example/help/)");
}

// The places a link into the page leads to: an element's id and an anchor's name, kept with the text that follows
// them (or, at the page's end, the text before).
TEST(SafePage, KeepsThePlacesThatLinksIntoThePageLeadTo)
{
    const struct
    {
        const char* what;
        QString html;
        QString shows;
    } cases[] = {
        { "a heading's id", "<p>a</p><h2 id=changes>Changes</h2>", "a\nh2 {changes}Changes" },
        { "an anchor inside a paragraph", "<p>one <a name=two></a>two <b>three</b></p>", "one {two}two *three*" },
        { "an anchor before the first block", "<a id=top></a><p>first</p>", "{top}first" },
        { "an anchor in a block left without text", "<p>a</p><p><a id=b></a></p><p>c</p>", "a\n{b}c" },
        { "an anchor before a block's last break", "<p>a<a id=b></a><br></p><p>c</p>", "{b}a\nc" },
        { "an anchor at the page's end", "<p>last<a id=end></a></p><a name=after></a>", "{end,after}last" },
        { "several at one place, references decoded", "<h1 id='a&amp;b'><a name=c>T</a></h1>", "h1 {a&b,c}T" },
        { "what is no place", "<svg id=drawn></svg><p name=n>x</p><p id=\"\">y</p>", "x\ny" },
        { "a name too long", "<p id=" + QString(SafePage::kMaxAnchorLength + 1, 'x') + ">x</p>", "x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownOf(c.html).toStdString(), c.shows.toStdString()) << c.what;
}

int longestWord(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("[\\s\u2028]+"));
    int longest = 0;
    for (const QString& word : text.split(space))
        longest = std::max(longest, int(word.size()));
    return longest;
}

// Pages that froze the program for seconds to minutes, each as long as a page may be: the document the viewer is
// given stays within its bounds (no tables, pictures or floats; its blocks, lines, characters, words and changes of
// look counted), and so does what its layout builds of it.
TEST(SafePage, TheWorstPagesGiveTheViewerBoundedWork)
{
    HTMLViewerVBK viewer;
    viewer.resize(436, 220);
    GuiTestKit::ShowAndWait(&viewer);
    for (const HostilePage& page : HostilePages(SafePage::kMaxInput)) {
        SCOPED_TRACE(page.name);
        ASSERT_EQ(page.html.size(), SafePage::kMaxInput);
        viewer.LoadTemporaryPageVBK(page.html);
        GuiTestKit::Grab(&viewer);
        const QTextDocument& document = *viewer.document();
        EXPECT_TRUE(document.toPlainText().startsWith(page.shows)) << document.toPlainText().left(40).toStdString();

        EXPECT_TRUE(document.rootFrame()->childFrames().isEmpty());
        EXPECT_LE(document.blockCount(), SafePage::kMaxLines);
        EXPECT_LE(document.characterCount(), SafePage::kMaxCharacters + document.blockCount() + 3);
        int lines = 0;
        int fragments = 0;
        int items = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            EXPECT_LE(block.length(), SafePage::kMaxBlockLength + 2);
            EXPECT_LE(longestWord(block.text()), SafePage::kMaxWord + 1);
            lines += int(block.text().count(QChar::LineSeparator)) + 1;
            if (QTextList* list = block.textList()) {
                EXPECT_LE(list->format().indent(), SafePage::kMaxListDepth);
                ++items;
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                ++fragments;
                EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
            }
        }
        EXPECT_LE(lines, SafePage::kMaxLines);
        EXPECT_LE(items, SafePage::kMaxListItems);
        EXPECT_LE(fragments, SafePage::kMaxRuns + document.blockCount());

        // The whole document laid out: every block, in lines that each hold a fair share of the text.
        document.documentLayout()->documentSize();
        int laidOut = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            ASSERT_NE(block.layout(), nullptr);
            EXPECT_GE(block.layout()->lineCount(), 1);
            laidOut += block.layout()->lineCount();
        }
        EXPECT_LE(laidOut, SafePage::kMaxLines + document.characterCount() / 16);
        EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0); // long words wrap
    }
}

} // namespace
