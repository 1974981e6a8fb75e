/*
 * Turns dictionaries into XML text and back, and checks both what returns and how the text looks
 * in between. Most tests go through roundTrip, which joins writer and reader; writtenElement stops
 * halfway and lets QDomDocument read the text, so a writer and a reader that are wrong in the same
 * way can't hide it from each other. Hand-written XML covers input the writer doesn't produce
 * here, such as array elements out of order. Values at the top level and inside a nested
 * dictionary follow different rules, so several tests wrap their dictionary in an outer one. The
 * last test takes the GMT time stamps by themselves.
 */
#include "files/SmartFolderItemVBK.h"
#include "foundation/ExtensionDate.h"
#include "foundation/XMLExtension_Dictionary.h"
#include "platform/Color.h"
#include "platform/Date.h"
#include "platform/Picture.h"
#include "platform/SystemLog.h"
#include "support/TestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace XMLExtension;

namespace {

using SmartRef = std::shared_ptr<SmartFolderItemVBK>;

// A failed read is recorded as a test failure and then replaced by an empty dictionary, so the
// caller carries on to its own comparisons and doesn't touch an empty optional.
Dictionary roundTrip(const Dictionary& dict)
{
    const std::optional<Dictionary> back = AsDictionaryFromXMLStringVBK(AsXMLStringVBK(dict));
    EXPECT_TRUE(back.has_value());
    return back.value_or(Dictionary());
}

// Asks Qt's stream reader, not the code under test, whether the text is well formed. The loop ends
// on an error too, because atEnd() is true from then on; hasError() tells the two endings apart.
bool parses(const QString& text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The element of one key in the written text, as the text of its start tag onwards.
QDomElement writtenElement(const QString& key, const QVariant& value)
{
    Dictionary d;
    d.SetValue(key, value);
    QDomDocument doc;
    doc.setContent(AsXMLStringVBK(d));
    // The dictionary holds one key, so the root's first child element belongs to that key. If the
    // value was left out, the element is null and its attribute and text are empty.
    return doc.documentElement().firstChildElement();
}

// Sets two colours and two mask values at four different pixels, so colour and mask can't be
// mistaken for each other. The mask value 77 is partial and would be lost if the mask were cut
// down to on and off. Each call builds a new, equal picture, which lets a test call it again for
// the expected value.
PictureRef maskedPicture()
{
    PictureRef pic = Picture::New(3, 2);
    pic->Image().setPixel(0, 0, qRgb(10, 20, 30));
    pic->Image().setPixel(2, 1, qRgb(200, 100, 0));
    pic->MaskCreate().setPixel(1, 1, 255);
    pic->MaskCreate().setPixel(2, 0, 77);
    return pic;
}

} // namespace

TEST(XMLExtensionDictionary, EveryDatatypeComesBack)
{
    // The folder must last until the file reference has been read back, as the file has to exist
    // at both ends. The file stays empty because only its location is compared.
    TestSupport::TempDir dir;
    QFile file(dir.file("kept.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const SmartRef ref = SmartFolderItemVBK::Create(FolderItem(dir.file("kept.txt")));
    ASSERT_TRUE(ref);

    Dictionary nested;
    nested.SetValue("inner", QString("deep"));
    nested.SetValue("flag", false);
    // A whole number of seconds, since the stamp is read back without fractions. The offset is the
    // current local one because that is what the reader gives its dates.
    const Date when(3'500'000'000.0, Date().GMTOffset());

    Dictionary d;
    d.SetValue("yes", true);
    d.SetValue("no", false);
    // The top byte is set as well, which makes the number larger than a signed 32-bit integer can
    // hold; it must still come back whole.
    d.SetValue("colour", QVariant::fromValue(Color(0xFF123456u)));
    d.SetValue("when", QVariant::fromValue(when));
    d.SetValue("pi", 3.14159);
    d.SetValue("whole", 2.0);
    d.SetValue("negative", -0.5);
    d.SetValue("count", -42);
    d.SetValue("big", qint64(7));
    d.SetValue("single", 0.1f);
    // Holds markup characters, quotes, letters outside ASCII, a line break and a tab, each of
    // which an XML parser could alter or reject if it were written unencoded.
    d.SetValue("text", QString("a <b> & \"c\" ünï €\n\ttab"));
    d.SetValue("empty", QString(""));
    d.SetValue("nested", QVariant::fromValue(nested));
    d.SetValue("bools", QVariant::fromValue(QList<bool> { true, false }));
    d.SetValue("strings", QStringList { "x", "y z" });
    d.SetValue("file", QVariant::fromValue(ref));
    d.SetValue("picture", QVariant::fromValue(maskedPicture()));

    const Dictionary back = roundTrip(d);
    EXPECT_EQ(back.Value("yes"), QVariant(true));
    EXPECT_EQ(back.Value("no"), QVariant(false));
    EXPECT_EQ(back.Value("colour").value<Color>(), Color(0xFF123456u));
    EXPECT_EQ(back.Value("when").value<Date>(), when);
    EXPECT_EQ(back.Value("pi"), QVariant(3.14)) << "a Double keeps two decimals";
    EXPECT_EQ(back.Value("whole"), QVariant(2.0));
    EXPECT_EQ(back.Value("negative"), QVariant(-0.5));
    EXPECT_EQ(back.Value("count"), QVariant(-42));
    EXPECT_EQ(back.Value("big"), QVariant(7)) << "Int64 reads back as Int32";
    EXPECT_EQ(back.Value("single"), QVariant(0.1f));
    EXPECT_EQ(back.Value("text"), QVariant(d.Value("text")));
    EXPECT_EQ(back.Value("empty"), QVariant(QString()));
    EXPECT_EQ(back.Value("nested").value<Dictionary>(), nested);
    // The element type of a list is not kept: a QList<bool> and a QStringList both come back as a
    // QVariantList, so code that reads them must not ask for the original list type.
    EXPECT_EQ(back.Value("bools"), QVariant(QVariantList { true, false }));
    EXPECT_EQ(back.Value("strings"), QVariant(QVariantList { "x", "y z" }));

    const SmartRef refBack = back.Value("file").value<SmartRef>();
    ASSERT_TRUE(refBack);
    // Compared by the file it points at, because the reference that comes back need not be the
    // same object.
    EXPECT_EQ(refBack->GetFile(), FolderItem(dir.file("kept.txt")));

    const PictureRef pic = back.Value("picture").value<PictureRef>();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Image(), maskedPicture()->Image());
    EXPECT_EQ(pic->Mask(), maskedPicture()->Mask());
}

// Fixes the written form itself, which a round trip can't show. The colour 0x00FF0000 is 255 x
// 65536 = 16711680 in decimal. The integer 5000000000 doesn't fit in 32 bits and is held at the
// largest signed value, 2147483647, where plain truncation would give 705032704.
TEST(XMLExtensionDictionary, ElementsNameTheirDatatype)
{
    const struct
    {
        QVariant value;
        const char* datatype;
        const char* text;
    } cases[] = {
        { true, "Boolean", "True" },
        { QVariant::fromValue(Color(0x00FF0000u)), "Color", "16711680" },
        { QVariant::fromValue(Date(0, 0)), "GMTTimeStampVBK", "1904-01-01T00:00:00.000Z" },
        { 3.14159, "Double", "3.14" },
        { 2.0, "Double", "2" },
        { qint64(5'000'000'000), "Integer", "2147483647" },
        { 1.5f, "Single", "1.5" },
        { QString("a b/c"), "String", "a%20b%2Fc" },
    };
    for (const auto& c : cases) {
        const QDomElement e = writtenElement("k", c.value);
        EXPECT_EQ(e.attribute("datatype"), c.datatype) << c.text;
        EXPECT_EQ(e.text(), c.text);
    }
    const QDomElement picture = writtenElement("k", QVariant::fromValue(Picture::New(1, 1)));
    EXPECT_EQ(picture.attribute("datatype"), "Picture");
    // Compressed bytes are no stable thing to compare, so the start is enough: a PNG begins with
    // byte 0x89, which is percent-encoded, and the letters PNG, which stay as they are.
    EXPECT_TRUE(picture.text().startsWith("%89PNG"));
}

// Two steps make the name: characters that can't stay become one underscore each, and a name that
// would begin with a character not allowed there gets an underscore in front. So "1 a" becomes
// "1_a" and then "_1_a", while "<&>" gives three underscores and needs no prefix. The colon goes
// too, since a namespace-aware reader would take "a:b" for an undeclared prefix.
TEST(XMLExtensionDictionary, KeysBecomeElementNames)
{
    const struct
    {
        const char* key;
        const char* name;
    } cases[] = {
        { "12", "_12" },
        { "my key", "my_key" },
        { "3d", "_3d" },
        { "plain", "plain" },
        { "a 1", "a_1" },
        // The rules above alone would leave these unreadable: an XML name never starts with a digit.
        { "1 a", "_1_a" },
        { "", "_" },
        { "a:b", "a_b" },
        { "-x", "_-x" },
        { "<&>", "___" },
        { "1.5", "_1.5" },
        { "ä ö", "ä_ö" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElementNameVBK(QString::fromUtf8(c.key)), QString::fromUtf8(c.name)) << c.key;
}

// The value of each key is its position in the list, so reading 9 under "_1_a" proves that the
// entry came from "1 a".
TEST(XMLExtensionDictionary, AnyKeyGivesTextThatReadsBack)
{
    Dictionary d;
    const QStringList keys = { "", "a:b", "x/y", "tab\there", "line\nbreak", "\"q\"", "é", "%20", "😀", "1 a" };
    for (int i = 0; i < keys.size(); ++i)
        d.SetValue(keys.at(i), i);
    const QString text = AsXMLStringVBK(d);
    EXPECT_TRUE(parses(text)) << text.toStdString();
    const std::optional<Dictionary> back = AsDictionaryFromXMLStringVBK(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Value("_1_a"), QVariant(9));
    EXPECT_EQ(back->Value("_"), QVariant(0));
    EXPECT_EQ(back->Value("a_b"), QVariant(1));
    // Two keys that ended up with the same name would merge into one entry, so an unchanged count
    // shows that these ten names all differ.
    EXPECT_EQ(back->Count(), keys.size());
}

// Both keys become the element name my_key, so one entry is left and the value set last wins. The
// change of name can't be undone: after reading, a key has to be looked up by its element name.
TEST(XMLExtensionDictionary, CollidingKeysKeepTheLaterValue)
{
    Dictionary d;
    d.SetValue("my key", 1);
    d.SetValue("my_key", 2);
    const Dictionary back = roundTrip(d);
    EXPECT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Value("my_key"), QVariant(2));
}

TEST(XMLExtensionDictionary, EmptyAndNilValues)
{
    Dictionary d;
    d.SetValue("gone", QVariant());
    d.SetValue("nilPicture", QVariant::fromValue(PictureRef()));
    d.SetValue("emptyDict", QVariant::fromValue(Dictionary()));
    d.SetValue("emptyArray", QVariantList());
    Dictionary outer;
    // Wrapped in an outer dictionary because nil values and empty containers are tested by the
    // rules for nested values.
    outer.SetValue("inner", QVariant::fromValue(d));
    const Dictionary back = roundTrip(outer).Value("inner").value<Dictionary>();
    EXPECT_FALSE(back.HasKey("gone"));
    EXPECT_FALSE(back.HasKey("nilPicture"));
    EXPECT_EQ(back.Value("emptyDict"), QVariant(QString())) << "a node without children reads as its text";
    EXPECT_EQ(back.Value("emptyArray"), QVariant(QString()));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(AsXMLStringVBK(Dictionary())));
    EXPECT_EQ(doc.documentElement().tagName(), "root");
    EXPECT_EQ(doc.documentElement().attribute("datatype"), "Dictionary");
    EXPECT_FALSE(doc.documentElement().hasChildNodes());
    // Unlike a nested empty dictionary, an empty root does come back as a dictionary.
    EXPECT_EQ(roundTrip(Dictionary()).Count(), 0);
    // Nil gives the XML declaration without a root element, which sets it apart from an empty
    // dictionary, whose root is written.
    const QString nilText = AsXMLStringVBK(std::nullopt);
    EXPECT_TRUE(nilText.startsWith("<?xml"));
    EXPECT_FALSE(nilText.contains("<root"));
}

// The same list of 64-bit integers is stored nested and at the top level, as the two places treat
// a value without a datatype differently: the nested one vanishes, the outer one leaves its key
// behind.
TEST(XMLExtensionDictionary, ArraysOfObjectsAndOfUnhandledKinds)
{
    Dictionary inner;
    inner.SetValue("n", 1);
    Dictionary d;
    d.SetValue("mixed",
        QVariantList {
            QVariant::fromValue(inner), QVariant::fromValue(Picture::New(1, 1)), 5, QVariant(), QString("s") });
    d.SetValue("longs", QVariant::fromValue(QList<qint64> { 1, 2 }));
    d.SetValue("other", QVariant::fromValue(QSize(1, 2)));
    Dictionary outer;
    outer.SetValue("in", QVariant::fromValue(d));
    outer.SetValue("longs", QVariant::fromValue(QList<qint64> { 1, 2 }));

    const Dictionary back = roundTrip(outer);
    const QVariantList mixed = back.Value("in").value<Dictionary>().Value("mixed").toList();
    // The elements that remain close up, so positions are not kept: 5 moves from index 2 to 1 and
    // "s" from index 4 to 2.
    ASSERT_EQ(mixed.size(), 3) << "the picture and the nil element leave no placeholder";
    EXPECT_EQ(mixed.at(0).value<Dictionary>(), inner);
    EXPECT_EQ(mixed.at(1), QVariant(5));
    EXPECT_EQ(mixed.at(2), QVariant("s"));
    EXPECT_FALSE(back.Value("in").value<Dictionary>().HasKey("longs")) << "no datatype: left out when nested";
    EXPECT_FALSE(back.Value("in").value<Dictionary>().HasKey("other"));
    EXPECT_EQ(back.Value("longs"), QVariant(QString())) << "at the top level it reads as its empty text";
}

TEST(XMLExtensionDictionary, ReadingIsLenient)
{
    // The root is called data, so its name is not checked. The array's elements stand in the order
    // 2, 0, 1 and must be sorted by the number in their names, giving 10, 20, 30. Of two elements
    // with the same name the later one counts.
    const char* text = R"(<data>
        <b datatype="Array"><array_2 datatype="Integer">30</array_2><array_0 datatype="Integer">10</array_0>
          <array_1 datatype="Integer">20</array_1></b>
        <raw>as%20is</raw>
        <odd datatype="Mystery">1</odd>
        <twin datatype="Integer">1</twin><twin datatype="Integer">2</twin>
      </data>)";
    const std::optional<Dictionary> d = AsDictionaryFromXMLStringVBK(text);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Value("b"), QVariant(QVariantList { 10, 20, 30 }));
    EXPECT_EQ(d->Value("raw"), QVariant("as%20is")) << "no datatype: the text itself, not decoded";
    EXPECT_FALSE(d->HasKey("odd"));
    EXPECT_EQ(d->Value("twin"), QVariant(2));

    // Takes whatever the failing reads below log, until the end of the test.
    const ScopedSystemLog logSink([](const QString&) {});
    EXPECT_FALSE(AsDictionaryFromXMLStringVBK(""));
    EXPECT_FALSE(AsDictionaryFromXMLStringVBK("<root><unclosed></root>"));
}

// The text decodes to the beginning of a PNG followed by rubbish. One unreadable value doesn't
// make the whole read fail: the dictionary is returned and just lacks that key.
TEST(XMLExtensionDictionary, BadPictureBytesReadAsNil)
{
    const auto d = AsDictionaryFromXMLStringVBK(R"(<root><p datatype="Picture">%89PNG%00%00garbage</p></root>)");
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->HasKey("p"));
}

TEST(ExtensionDateStamp, WritesGMTAndReadsIntoTheLocalOffset)
{
    // With an offset of two hours, 11:05 local time is 09:05 GMT, the time the stamp must carry.
    Date date(0, 2.0);
    date.SetFields(2013, 7, 4, 11, 5, 0);
    EXPECT_EQ(ExtensionDate::GMTTimeStampVBK(date), "2013-07-04T09:05:00.000Z");

    // The expected offset is the one in force now, not the one of the stamp's own day: a July
    // stamp read in winter gets the winter offset.
    const double now = Date().GMTOffset();
    const struct
    {
        const char* stamp;
        int hour, minute, second;
    } cases[] = { { "2013-07-04T09:05:07.000Z", 9, 5, 7 }, { "2013-07-04", 0, 0, 0 },
        { "2013-07-04T09:05:07.999Z", 9, 5, 7 } };
    // A stamp without a time means midnight, and a fraction is cut off, not rounded: 07.999
    // seconds reads as 7.
    for (const auto& c : cases) {
        const std::optional<Date> local = ExtensionDate::GMTTimeStampToLocalDateVBK(c.stamp);
        ASSERT_TRUE(local) << c.stamp;
        EXPECT_EQ(local->GMTOffset(), now);
        // Moving a copy to offset 0 makes the printed time independent of the time zone the test
        // runs in.
        Date gmt = *local;
        gmt.SetGMTOffset(0);
        EXPECT_EQ(gmt.SQLDateTime(),
            QString("2013-07-04 %1:%2:%3")
                .arg(c.hour, 2, 10, QChar('0'))
                .arg(c.minute, 2, 10, QChar('0'))
                .arg(c.second, 2, 10, QChar('0')));
    }
    EXPECT_FALSE(ExtensionDate::GMTTimeStampToLocalDateVBK(""));
}
