/*
 * Checks reading values out of XML text by path, and writing values back as child elements. Text
 * goes through AsXMLDataFromXMLStringVBK, which gives an XMLData reader over the root element, or
 * an empty reader when the text is empty, malformed or nested too deeply. Reads then return either
 * the value found or the default passed in, and much of the testing is about where that line runs.
 * Tests that care about logging or message boxes create a Capture before they parse, because it
 * only sees what happens during its own life.
 */
#include "foundation/XMLData.h"
#include "foundation/XMLExtension.h"
#include "platform/Exceptions.h"
#include "platform/Presenter.h"
#include "platform/SystemLog.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

using XMLExtension::AsXMLDataFromXMLStringVBK;

// Captures the log and every message box for the life of the object.
struct Capture
{
    QStringList log;
    QList<Presenter::MessageRequest> shown;
    // Both handlers capture this, so the object must stay where it was made. They are declared
    // after the lists they fill and are therefore destroyed first.
    const ScopedSystemLog logSink { [this](const QString& m) { log.append(m); } };
    const ScopedPresenter presenter { [this](const Presenter::MessageRequest& r) {
        shown.append(r);
        return 0;
    } };
};

// The children of nested and outer follow their tags without whitespace, because a line break
// there would become a text node and could change which child is first. The entities in hex and
// html are escaped once more for XML, so the parser hands on &hFF and &lt;b&gt;.
const char* const kDoc = R"(<?xml version="1.0" encoding="UTF-8"?>
<root id="r7" empty="">
  <empty/>
  <blank></blank>
  <text>x</text>
  <mixed>first<![CDATA[second]]></mixed>
  <twin>one</twin>
  <twin>two</twin>
  <outer><inner a="attr">deep</inner></outer>
  <nested><child>c</child></nested>
  <number>12.9abc</number>
  <word>abc</word>
  <negative>-3e2</negative>
  <hex>&amp;hFF</hex>
  <html>&amp;lt;b&amp;gt; &amp;amp; &amp;#233;&amp;#x41; &amp;bogus;</html>
</root>)";

TEST(XMLData, ReadsTextByPathAndGivesTheDefaultForAnythingAbsent)
{
    Capture capture;
    const XMLData xml = AsXMLDataFromXMLStringVBK(kDoc, false);
    ASSERT_TRUE(xml.Exists());
    EXPECT_EQ(xml.GetElementName(), "root");

    struct Case
    {
        const char* path;
        const char* expected;
    };
    // A value is that of the first child node, so an element without child nodes counts as absent,
    // while one whose first child is another element counts as found and empty. Attributes are
    // found whenever they exist.
    const Case cases[] = {
        { "text", "x" },
        { "empty", "dflt" }, // no child node
        { "blank", "dflt" }, // nothing between the tags
        { "missing", "dflt" },
        { "@id", "r7" }, // attribute of the wrapped node
        { "@empty", "" }, // an attribute is found even when empty
        { "mixed", "first" }, // only the first child node counts
        { "twin", "one" }, // the first of two siblings
        { "outer/inner", "deep" },
        { "outer/inner/@a", "attr" },
        { "*/inner", "deep" },
        { "./text", "x" },
        { "nested", "" }, // first child is an element: found, with an element's (empty) value
        { "", "dflt" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(xml.GetRawString(c.path, "dflt"), QString::fromUtf8(c.expected)) << c.path;
    // Paths that are supported but match nothing must not log; only unsupported ones do.
    EXPECT_TRUE(capture.log.isEmpty()) << capture.log.join('\n').toStdString();
}

TEST(XMLData, UnsupportedPathsFindNothingAndAreLogged)
{
    Capture capture;
    const XMLData xml = AsXMLDataFromXMLStringVBK(kDoc, false);
    // Outside the supported paths are positions, absolute and descendant paths, a trailing slash,
    // a step below an attribute, functions and names with spaces.
    for (const char* path : { "twin[2]", "/root/text", "//text", "text/", "@id/x", "text()", "a b" }) {
        // Cleared for each path, so that the count of two below stands for the two queries
        // GetRawString and HasValue.
        capture.log.clear();
        EXPECT_EQ(xml.GetRawString(path, "dflt"), "dflt") << path;
        EXPECT_FALSE(xml.HasValue(path)) << path;
        EXPECT_EQ(capture.log.size(), 2) << path; // one line per query
    }
}

TEST(XMLData, TypedReadsConvertEveryFoundValue)
{
    const XMLData xml = AsXMLDataFromXMLStringVBK(kDoc, false);
    // The leading number 12.9 is read, the letters after it are ignored and the fraction is cut
    // off.
    EXPECT_EQ(xml.GetInteger("number", 5), 12);
    EXPECT_EQ(xml.GetInteger("word", 5), 0); // found, so converted, not the default
    EXPECT_EQ(xml.GetInteger("missing", 5), 5);
    EXPECT_EQ(xml.GetInteger("hex", 5), 255);
    EXPECT_DOUBLE_EQ(xml.GetDouble("negative", 1), -300);
    EXPECT_DOUBLE_EQ(xml.GetDouble("empty", 1.5), 1.5);
    EXPECT_EQ(xml.GetColor("hex", Color(7)).value, 255u);
    // The text is found and means -300, which as a colour gives 0 and not the default 7; the empty
    // element below does give 7.
    EXPECT_EQ(xml.GetColor("negative", Color(7)).value, 0u);
    EXPECT_EQ(xml.GetColor("blank", Color(7)).value, 7u);
    // Parsing the XML removes one level of escaping and the HTML decoding a second one. Named,
    // decimal and hexadecimal references are resolved, and an unknown name stays as written.
    EXPECT_EQ(xml.GetHTMLDecodedString("html", ""), QString::fromUtf8("<b> & \u00e9A &bogus;"));
}

TEST(XMLData, BooleanReadsFollowTheSystemsBooleanText)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    // False are the words false, no and off in either case, and text that is a zero as a whole.
    // 0abc is therefore true, although it starts with a zero.
    const Case cases[] = {
        { "false", false },
        { "No", false },
        { "OFF", false },
        { "0", false },
        { "0.0", false },
        { "1", true },
        { "yes", true },
        { "true", true },
        { "on", true },
        { "2", true },
        { "abc", true },
        { "0abc", true },
    };
    for (const Case& c : cases) {
        const XMLData xml = AsXMLDataFromXMLStringVBK(QString("<r><b>%1</b></r>").arg(c.text), false);
        // The default is the opposite of the expected result, so a read that merely fell back to
        // it would fail here.
        EXPECT_EQ(xml.GetBoolean("b", !c.expected), c.expected) << c.text;
    }
    const XMLData empty = AsXMLDataFromXMLStringVBK("<r><b/></r>", false);
    EXPECT_TRUE(empty.GetBoolean("b", true));
}

TEST(XMLData, DateReadGivesTheDefaultAsPassedWhenMissing)
{
    const XMLData xml = AsXMLDataFromXMLStringVBK("<r><d>3600.5</d><e/></r>", false);
    // The default is itself optional: passing nullopt lets a caller tell a missing date from any
    // real one.
    EXPECT_FALSE(xml.GetDate("e", std::nullopt).has_value());
    const Date given(42, 3);
    EXPECT_EQ(xml.GetDate("missing", given), given);
    const std::optional<Date> found = xml.GetDate("d", std::nullopt);
    ASSERT_TRUE(found.has_value());
    EXPECT_DOUBLE_EQ(found->TotalSeconds(), 3600.5);
}

TEST(XMLData, ListsDifferOnEmptyElements)
{
    // The empty item tells the two list reads apart: GetArray keeps it as an empty string,
    // GetRawStrings drops it. The loose text tail belongs to neither list, even for the star path.
    const XMLData xml = AsXMLDataFromXMLStringVBK("<r><item>1</item><other>x</other><item/>tail</r>", false);
    EXPECT_EQ(xml.GetArray("", "item", false, false), QStringList({ "1", "" }));
    // GetArray matches element names without regard to case.
    EXPECT_EQ(xml.GetArray("", "ITEM", false, false), QStringList({ "1", "" }));
    EXPECT_EQ(xml.GetRawStrings("item"), QStringList({ "1" }));
    EXPECT_EQ(xml.GetRawStrings("*"), QStringList({ "1", "x" }));
    EXPECT_TRUE(xml.GetArray("missing", "item", false, false).isEmpty());

    const XMLData twins = AsXMLDataFromXMLStringVBK(kDoc, false);
    EXPECT_EQ(twins.GetRawStrings("twin"), QStringList({ "one", "two" }));

    const XMLData encoded = AsXMLDataFromXMLStringVBK("<r><i>a%20b</i><i>%00z</i></r>", false);
    // The third argument turns on percent decoding and the fourth decides whether a decoded NUL
    // character is kept.
    EXPECT_EQ(encoded.GetArray("", "i", true, true), QStringList({ "a b", QString(QChar(0)) + "z" }));
    EXPECT_EQ(encoded.GetArray("", "i", true, false), QStringList({ "a b", "z" }));
}

TEST(XMLData, NodeAccessAndPresence)
{
    const XMLData xml = AsXMLDataFromXMLStringVBK(kDoc, false);
    EXPECT_TRUE(xml.HasValue("empty")); // present, though every typed read treats it as absent
    EXPECT_FALSE(xml.HasValue("missing"));
    // The empty path means the wrapped node itself, although GetRawString gives its default for
    // that path.
    EXPECT_EQ(xml.GetNode("").nodeName(), "root");
    EXPECT_TRUE(xml.GetNode("missing").isNull());
    EXPECT_EQ(xml.GetNode("outer/inner/@a").nodeValue(), "attr");

    // Paths on the new reader start at outer, so inner is reached without naming its parent.
    const XMLData outer = xml.GetXMLData("outer");
    EXPECT_EQ(outer.GetRawString("inner", ""), "deep");
    EXPECT_EQ(outer.GetXMLData("inner").GetAttribute("a", "d"), "attr");
    // The attribute sits on inner; a lookup on outer does not search its descendants.
    EXPECT_EQ(outer.GetAttribute("a", "d"), "d");
    EXPECT_EQ(outer.ToString(), R"(<outer><inner a="attr">deep</inner></outer>)");
    EXPECT_FALSE(xml.GetXMLData("missing").Exists());
}

TEST(XMLData, OverNothingEveryReadGivesItsDefault)
{
    // Without a node underneath, all reads must still be callable, so callers need no check of
    // Exists first.
    const XMLData none;
    EXPECT_FALSE(none.Exists());
    EXPECT_EQ(none.GetRawString("a", "d"), "d");
    EXPECT_EQ(none.GetInteger("a", 3), 3);
    EXPECT_FALSE(none.HasValue("a"));
    EXPECT_TRUE(none.GetNode("").isNull());
    EXPECT_FALSE(none.GetXMLData("").Exists());
    EXPECT_TRUE(none.GetArray("", "a", false, false).isEmpty());
    EXPECT_TRUE(none.GetRawStrings("a").isEmpty());
    EXPECT_EQ(none.GetAttribute("a", "d"), "d");
    EXPECT_EQ(none.GetElementName(), "");
    EXPECT_EQ(none.ToString(), "");
}

TEST(XMLExtension, EmptyTextIsNotAParseFailure)
{
    Capture capture;
    // Even with messages switched on, empty text passes silently as having no data.
    EXPECT_FALSE(AsXMLDataFromXMLStringVBK("", true).Exists());
    EXPECT_TRUE(capture.shown.isEmpty());
    EXPECT_TRUE(capture.log.isEmpty());
}

TEST(XMLExtension, MalformedTextIsToldOnceAndGivesAnEmptyReader)
{
    // A mismatched tag, an unclosed tag, text without markup and a second root element.
    for (const char* text : { "<r><a></r>", "<r>", "not xml", "<r></r><second/>" }) {
        Capture capture;
        const XMLData xml = AsXMLDataFromXMLStringVBK(text, true);
        EXPECT_FALSE(xml.Exists()) << text;
        ASSERT_EQ(capture.shown.size(), 1) << text;
        const QString message = capture.shown.first().message;
        EXPECT_TRUE(message.startsWith("The string could not be parsed as XML.\n\nDefaults will be used if "
                                       "applicable.\n\nError Code:"))
            << message.toStdString();
        const QString code = message.section("Error Code:", 1);
        EXPECT_FALSE(code.isEmpty());
        // toInt gives 0 unless the whole rest of the message is a number, so this also proves that
        // nothing follows the code.
        EXPECT_TRUE(code.toInt() > 0) << message.toStdString();
        EXPECT_EQ(capture.log.size(), 1) << text;

        // Takes over the log and the messages from capture for the second parse: without the
        // message flag the failure is still logged, but no box appears.
        Capture silent;
        EXPECT_FALSE(AsXMLDataFromXMLStringVBK(text, false).Exists());
        EXPECT_TRUE(silent.shown.isEmpty());
        EXPECT_EQ(silent.log.size(), 1);
    }
}

TEST(XMLExtension, DeeplyNestedTextIsRefusedLikeMalformedText)
{
    // A reply from the network may nest elements without end; building and walking such a tree would exhaust the
    // stack. Real documents (file references, presets, replies) nest a few levels.
    const auto nested = [](int depth) { return QString("<a>").repeated(depth) + QString("</a>").repeated(depth); };
    Capture capture;
    EXPECT_FALSE(AsXMLDataFromXMLStringVBK(nested(20000), true).Exists());
    EXPECT_EQ(capture.shown.size(), 1);
    EXPECT_EQ(capture.log.size(), 1);
    // The limit lies above 200 levels and below 20000.
    EXPECT_TRUE(AsXMLDataFromXMLStringVBK(nested(200), false).Exists());
}

TEST(XMLExtension, SetStringRoundTripsThroughText)
{
    QDomDocument doc;
    // QDomNode refers to shared data, so children added through root appear in doc.
    QDomNode root = doc.appendChild(doc.createElement("root"));
    // Holds the characters that escaping easily spoils: a plus must not return as a space, and the
    // percent sign must itself be escaped.
    const QString tricky = QString::fromUtf8("a b <c> & d+e%f \u00e9");
    XMLExtension::SetString(root, "enc", tricky, true);
    XMLExtension::SetString(root, "plain", "x<y", false);
    XMLExtension::SetString(root, "empty", "", true);
    ASSERT_EQ(root.lastChild().childNodes().size(), 1); // an empty value still gets its text node

    // An indent of -1 adds no whitespace, so the text holds only what SetString wrote.
    const QString text = doc.toString(-1);
    EXPECT_FALSE(text.contains("a b")) << text.toStdString();
    EXPECT_FALSE(text.contains("&amp;")) << text.toStdString(); // percent-encoded only, nothing left to escape

    const XMLData xml = AsXMLDataFromXMLStringVBK(text, false);
    EXPECT_EQ(xml.GetURLDecodedString("enc", "", true), tricky);
    EXPECT_EQ(xml.GetURLDecodedString("enc", "", false), tricky);
    EXPECT_EQ(xml.GetRawString("plain", ""), "x<y");
    // The empty text node leaves no trace in the written text, so after parsing the element has no
    // child and reads as absent.
    EXPECT_EQ(xml.GetRawString("empty", "dflt"), "dflt");
    EXPECT_EQ(xml.GetURLDecodedString("empty", "dflt", true), "dflt");

    // A null node belongs to no document that could create the child, so the call throws instead
    // of losing the value silently.
    QDomNode orphan;
    EXPECT_THROW(XMLExtension::SetString(orphan, "a", "b", false), NilObjectException);
}

} // namespace
