/*
 * Runs HTML snippets through the tokenizer and compares what comes out with the expected text.
 * Markup tests flatten the token stream into one line, so a row shows its whole result at a
 * glance. Character references are tested directly through the static decoder, and once more
 * inside an attribute, where the rules for a missing semicolon differ.
 */
#include "foundation/HTMLTokenizer.h"

#include <gtest/gtest.h>

namespace {

using Token = HTMLTokenizer::Token;

// The tokens as one line: text as it reads (neighbouring texts joined), "<name href=... id=... name=...>" and
// "</name>" for tags.
QString tokenLine(const QString& html)
{
    HTMLTokenizer tokenizer(html);
    Token token;
    QString line;
    // One token object is handed to every call, so each branch reads only the fields that belong
    // to its kind.
    while (tokenizer.Next(token)) {
        switch (token.kind) {
        case Token::Kind::Text:
            line += token.text;
            break;
        case Token::Kind::Open:
            line += QLatin1Char('<') + token.name;
            // Attributes print in the order href, id, name, whatever their order in the source. An
            // empty one is left out, so it looks the same here as a missing one.
            if (!token.href.isEmpty())
                line += QStringLiteral(" href=") + token.href;
            if (!token.id.isEmpty())
                line += QStringLiteral(" id=") + token.id;
            if (!token.anchorName.isEmpty())
                line += QStringLiteral(" name=") + token.anchorName;
            line += QLatin1Char('>');
            break;
        case Token::Kind::Close:
            line += QStringLiteral("</") + token.name + QLatin1Char('>');
            break;
        }
    }
    return line;
}

// What a browser's tokenizer makes of the page, in the cases where a page from outside may go wrong.
TEST(HTMLTokenizer, ReadsEachTagTextAndCommentAsABrowserDoes)
{
    const struct
    {
        const char* what;
        QString html;
        // When an attribute is repeated, the first one wins: "HREF='u' href=v" gives u. Script,
        // style and title yield only their opening tag, so neither their content nor their end tag
        // shows up in this column. A self-closed tag such as "<br/>" is a plain opening tag with
        // no closing token after it.
        QString tokens;
    } cases[] = {
        { "tags and text", "<P Class=x>One <A HREF='u' href=v>two</A ></p>", "<p>One <a href=u>two</a></p>" },
        { "the places a link may lead to", "<H2 ID=\"a&amp;b\" Name=n id=second name=third>x<a name='top'>",
            "<h2 id=a&b name=n>x<a name=top>" },
        { "attributes without spaces or quotes", "<a title=\"t\"href=a/b?c=d>x</a><br/>", "<a href=a/b?c=d>x</a><br>" },
        { "a quote left open: the tag and the rest are cut off by the end", "a<a href=\"x>b</a>c", "a" },
        { "a single quote left open", "a<p title='x>b", "a" },
        { "a tag cut off by the end", "a<p class=x", "a" },
        { "a comment left open hides the rest", "a<!-- b <p>c", "a" },
        { "a comment closed at once", "a<!-->b", "ab" },
        { "a comment closed at once after a dash", "a<!--->b", "ab" },
        { "a comment closed with --!>", "a<!-- x --!>b", "ab" },
        { "dashes inside a comment", "a<!-- x -- y - ->z -->b", "ab" },
        { "an empty comment", "a<!---->b", "ab" },
        { "declarations and processing instructions", "<!DOCTYPE html><?xml version=\"1.0\"?>a<![CDATA[x]]>b", "ab" },
        { "a bare \"<\"", "a < b <3 <\xc3\xa9", "a < b <3 <\xc3\xa9" },
        { "\"<\" at the end", "a<", "a<" },
        { "\"</\" at the end", "a</", "a</" },
        { "\"</\" before no name", "a</>b</ x>c", "abc" },
        { "an end tag with attributes", "<p>a</p title=\"b>c\">d", "<p>a</p>d" },
        { "\"</script\" inside a script is not its end",
            "<script>s = \"</script\"; t = '</scripts>'; u = \"</scriptx>\"</script>after", "<script>after" },
        { "a script's end tag in capitals with a space", "<script>x</SCRIPT >y", "<script>y" },
        { "a script's end tag with a quoted \">\"", "<script>x</script a=\">\">y", "<script>y" },
        { "a script's end tag closed by \"/\"", "<style>x</style/>y", "<style>y" },
        { "a script's end tag cut off by the end", "<style>x</style", "<style>" },
        { "a script never closed", "<script>x<p>y", "<script>" },
        { "a hidden element's text holds no markup", "<title>a <b>c</b></title>d", "<title>d" },
        { "\"<script/>\" still hides what follows it", "<script/>x</script>y", "<script>y" },
    };
    // The first column is printed on failure, as the snippets alone hardly tell which rule broke.
    for (const auto& c : cases)
        EXPECT_EQ(tokenLine(c.html).toStdString(), c.tokens.toStdString()) << c.what;
}

// Character references as a browser reads them: numbers out of range become the replacement character, a reference
// without its ";" is read where a browser reads it, and what is no reference stays as written.
TEST(HTMLTokenizer, DecodesCharacterReferencesAsABrowserDoes)
{
    const QString replacement(QChar(0xFFFD));
    const struct
    {
        const char* what;
        QString text;
        // Numbers from 0x80 to 0x9F are read as Windows-1252: 150 is 0x96, which becomes the en
        // dash U+2013. A number ends at the first character that is no digit of its base, so
        // "&#x42g" gives "Bg". Without a semicolon "&copy" is still read before a space, but
        // "&hellip" is not.
        QString decoded;
    } cases[] = {
        { "named, decimal and hexadecimal", "&amp;&lt;&eacute;&#233;&#xE9;&#XE9;", "&<\u00e9\u00e9\u00e9\u00e9" },
        { "beyond Unicode", "&#x110000;&#1114112;", replacement + replacement },
        { "far beyond Unicode", "&#99999999999999999999;&#xFFFFFFFFFFFF;", replacement + replacement },
        { "zero and a surrogate", "&#0;&#xD800;&#xDFFF;", replacement + replacement + replacement },
        { "leading zeros", "&#x0000000041;&#000000000000000066;", "AB" },
        { "beyond the basic plane", "&#x1F600;", QString::fromUcs4(U"\U0001F600") },
        { "the Windows-1252 numbers", "&#x80;&#150;&#x9F;", "\u20ac\u2013\u0178" },
        { "a number without its \";\"", "&#65 &#x42g&#67", "A BgC" },
        { "a number without digits", "&#; &#x; &# &#xg;", "&#; &#x; &# &#xg;" },
        { "a lone \"&\"", "a & b && &; &", "a & b && &; &" },
        { "an unknown name", "&nosuch; &hellip", "&nosuch; &hellip" },
        { "a name far too long", "&" + QString(40, 'a') + ";", "&" + QString(40, 'a') + ";" },
        { "a Latin-1 name without its \";\"", "&amp &copy 2024 &eacute.", "& \u00a9 2024 \u00e9." },
        { "a Latin-1 name without its \";\" at the end", "AT&amp", "AT&" },
        { "a name without its \";\" followed by letters", "&ampx &copyright", "&ampx &copyright" },
        { "the names in capitals", "&AMP;&LT;&GT;&QUOT;&COPY;&REG;", "&<>\"\u00a9\u00ae" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLTokenizer::Decode(c.text).toStdString(), c.decoded.toStdString()) << c.what;
}

// An address in an attribute keeps what a browser keeps there: a query's "&name=" is no reference.
TEST(HTMLTokenizer, AnAddressKeepsItsQuery)
{
    // Here "&copy" is followed by "=" and "&notice" is no known name, so both stay as written.
    // "&amp;" is decoded, and so is the last "&amp", because the value ends right after it.
    EXPECT_EQ(tokenLine("<a href=\"?a=1&copy=2&amp;b=3&notice&amp\">x</a>").toStdString(),
        "<a href=?a=1&copy=2&b=3&notice&>x</a>");
}

} // namespace
