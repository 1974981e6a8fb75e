/*
 * Checks the conversion between the program's QVariant values and property-list values, in both
 * directions, and the text form of the latter. ValueAsCFVBK goes by the type of the value and
 * gives Null where there is no form, and dictionaries and arrays leave such entries out.
 * ValueAsFwVBK goes the other way, with ToFwDateVBK for dates. The two are not exact inverses: a
 * large integer comes back as a 64-bit value, which ValueAsCFVBK would turn into Null.
 */
#include "foundation/CoreFoundationExtension.h"
#include "platform/Color.h"
#include "platform/Dictionary.h"
#include "platform/Presenter.h"

#include <gtest/gtest.h>

using namespace CoreFoundationExtension;
using Kind = PlistValue::Kind;

TEST(CoreFoundationExtension, ScalarsConvertToTheirKinds)
{
    struct Case
    {
        QVariant value;
        Kind kind;
    };
    // The type decides, not the size of the number: 7 as int is an Integer, while 5 as qint64 has
    // no form.
    const Case cases[] = {
        { true, Kind::Boolean },
        { 2.5, Kind::Real },
        { 7, Kind::Integer },
        { 1.5f, Kind::Real },
        { QString("t"), Kind::String },
        { QByteArray("ab"), Kind::Data },
        { QVariant::fromValue(Date(0, 0)), Kind::Null },
        { qint64(5), Kind::Null },
        { QVariant::fromValue(Color(0x123456)), Kind::Null },
        { QVariant(), Kind::Null },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueAsCFVBK(c.value).GetKind(), c.kind) << c.value.typeName();

    // A value that already is a property-list object passes through unchanged.
    const PlistValue object = PlistValue::String("same");
    EXPECT_EQ(ValueAsCFVBK(QVariant::fromValue(object)), object);
}

TEST(CoreFoundationExtension, DictionariesLeaveOutValuesWithoutAFormAndKeepTheFirstOfEqualKeys)
{
    // Seven entries go in and two come out. The date, the qint64, the colour and the empty value
    // have no form. The number 1 and the text "1" are separate keys here but both become "1", and
    // the one set first stays.
    Dictionary d;
    d.SetValue("Name", QString("n"));
    d.SetValue("When", QVariant::fromValue(Date(0, 0)));
    d.SetValue("Big", qint64(1) << 40);
    d.SetValue("Tint", QVariant::fromValue(Color(0xFF0000)));
    d.SetValue(1, QString("number key"));
    d.SetValue("1", QString("text key"));
    d.SetValue("Nil", QVariant());
    const PlistValue p = ValueAsCFVBK(QVariant::fromValue(d));
    ASSERT_EQ(p.GetKind(), Kind::Dictionary);
    ASSERT_EQ(p.Entries().size(), 2u);
    EXPECT_EQ(p.Find("Name")->StringValue(), "n");
    EXPECT_EQ(p.Find("1")->StringValue(), "number key");
}

TEST(CoreFoundationExtension, ArraysSkipElementsWithoutAForm)
{
    // Skipped elements leave no gap: the empty value and the qint64 drop out, so "three" moves
    // from index 3 to index 1.
    const QVariantList list { 1, QVariant(), qint64(2), QString("three"), QVariantList { true } };
    const PlistValue p = ValueAsCFVBK(list);
    ASSERT_EQ(p.Items().size(), 3u);
    EXPECT_EQ(p.Items()[0].IntegerValue(), 1);
    EXPECT_EQ(p.Items()[1].StringValue(), "three");
    EXPECT_EQ(p.Items()[2].Items()[0].BoolValue(), true);
    EXPECT_EQ(
        ValueAsCFVBK(QVariant::fromValue(DictionaryList { Dictionary() })).Items()[0].GetKind(), Kind::Dictionary);
}

TEST(CoreFoundationExtension, ObjectsConvertBackWithIntegersAsInt32AndRealsAsDouble)
{
    EXPECT_EQ(ValueAsFwVBK(PlistValue::Integer(3)).typeId(), QMetaType::Int);
    EXPECT_EQ(ValueAsFwVBK(PlistValue::Real(3.0)).typeId(), QMetaType::Double);
    // 4294967295 is above 2147483647, the largest int, so it comes back as a 64-bit integer
    // instead of wrapping to -1.
    const QVariant big = ValueAsFwVBK(PlistValue::Integer(4294967295LL));
    EXPECT_EQ(big.typeId(), QMetaType::LongLong) << "a colour stored unsigned keeps its value";
    EXPECT_EQ(big.toLongLong(), 4294967295LL);
    EXPECT_EQ(ValueAsFwVBK(PlistValue::Data("xy")).toByteArray(), "xy");
    EXPECT_FALSE(ValueAsFwVBK(PlistValue()).isValid());

    // "a" and "A" are two keys in the property list but one in a Dictionary. The later one wins in
    // this direction, whereas ValueAsCFVBK keeps the first.
    const QVariant dict = ValueAsFwVBK(
        PlistValue::Dictionary({ { "a", PlistValue::Array({ PlistValue::Boolean(false), PlistValue::String("s") }) },
            { "A", PlistValue::Integer(2) } }));
    const Dictionary d = dict.value<Dictionary>();
    ASSERT_EQ(d.Count(), 1) << "keys fold case, the later one overwrites";
    EXPECT_EQ(d.Value("a").toInt(), 2);
}

TEST(CoreFoundationExtension, DatesComeBackInGmtWithWholeSeconds)
{
    // 2015-03-04 05:06:07.75 UTC
    const std::optional<Date> d = ToFwDateVBK(PlistValue::DateValue(447138367.75));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GMTOffset(), 0);
    EXPECT_EQ(d->SQLDateTime(), "2015-03-04 05:06:07");
    EXPECT_FALSE(ToFwDateVBK(PlistValue::Real(1)));
}

TEST(CoreFoundationExtension, TextForms)
{
    struct Case
    {
        PlistValue object;
        const char* text;
    };
    // Reals are rounded to two decimals and lose trailing zeros, so 2.999 becomes 3.00 and then
    // "3". Data is shown as hex pairs with spaces between them, and empty data or an empty
    // dictionary gives an empty text.
    const Case cases[] = {
        { PlistValue::String("s"), "s" },
        { PlistValue::Real(3.0), "3" },
        { PlistValue::Real(2.5), "2.5" },
        { PlistValue::Real(2.999), "3" },
        { PlistValue::Real(-1.234), "-1.23" },
        { PlistValue::Integer(-7), "-7" },
        { PlistValue::Boolean(true), "Yes" },
        { PlistValue::Boolean(false), "No" },
        { PlistValue::Data(QByteArray("\x01\x25\x10", 3)), "01 25 10" },
        { PlistValue::Data(""), "" },
        { PlistValue::DateValue(447138367), "2015-03-04 05:06:07" },
        { PlistValue::Dictionary({}), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToStringVBK(c.object), c.text) << c.text;
}

TEST(CoreFoundationExtension, TextOfAKindWithoutOneShowsOnlyWhenAsked)
{
    int shown = 0;
    QString message;
    // Takes the place of the real message window for this test, counting the requests and keeping
    // the last text.
    const ScopedPresenter presenter([&](const Presenter::MessageRequest& r) {
        ++shown;
        message = r.message + r.explanation;
        return 0;
    });
    const PlistValue dict = PlistValue::Dictionary({ { "k", PlistValue::String("v") } });
    EXPECT_EQ(ToStringVBK(dict, {}, false, true), "[CFDictionary]");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ToStringVBK(dict, {}, true, false), "");
    EXPECT_EQ(shown, 1);
    // The comparison stops before the type's number, so the test does not depend on its value.
    EXPECT_TRUE(message.startsWith("CFObjectMBS.ToStringVBK() was not able to convert an object to a string.\n\n"
                                   "Type: CFDictionary\nType ID: "));
    EXPECT_TRUE(message.contains("XML: <?xml"));
}
