/*
 * Checks how the settings record is loaded from a dictionary and written back to one. Sample forms
 * go in through the constructor or LoadDictionary, and the result is judged by its export, by
 * single fields or against an expected record built by hand. The cases cover defaults, round
 * trips, partial and foreign entries, the kept identity and values stored in other types.
 */
#include "job/TWSettings.h"
#include "TWSettingsSamples.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using TWSettingsSamples::defaultForm;
using TWSettingsSamples::Entry;
using TWSettingsSamples::everyFieldChanged;

// Order is not compared: equal counts, and each actual key found in the expected list, make the
// two match. Keys are compared with case, so a misspelt one fails. The assertions leave only this
// helper, and the calling test goes on.
void expectExactForm(const Dictionary& actual, const QList<Entry>& expected)
{
    ASSERT_EQ(actual.Count(), expected.size());
    for (int i = 0; i < actual.Count(); ++i) {
        const QString key = actual.Key(i).toString();
        const auto it = std::find_if(expected.begin(), expected.end(), [&](const Entry& e) { return key == e.key; });
        ASSERT_NE(it, expected.end()) << "unexpected or misspelt key " << key.toStdString();
        // Types are compared on their own because QVariant equality converts between numbers: an
        // Int 100 equals a Double 100.0.
        EXPECT_EQ(actual.ValueAt(i).typeId(), it->value.typeId()) << it->key;
        EXPECT_EQ(actual.ValueAt(i), it->value) << it->key;
    }
}

} // namespace

TEST(TWSettings, EmptyRecordExportsEveryFieldWithItsDefaultUnderItsExactKey)
{
    expectExactForm(TWSettings().ExportAsDictionary(), defaultForm());
    expectExactForm(TWSettings(Dictionary()).ExportAsDictionary(), defaultForm());
    EXPECT_EQ(TWSettings().RenameFileName, QString("image "));
    // The same white that the table holds packed as 0x00FFFFFF, with the top byte zero.
    EXPECT_EQ(TWSettings().BackgroundColor, Color::RGB(255, 255, 255));
}

// The record checks no ranges: numbers no control can give (a hand-edited or damaged preference file) stay as
// they were stored and are written back unchanged.
TEST(TWSettings, DictionaryFormRoundTripsEveryFieldIncludingOutOfRangeValues)
{
    const Dictionary changed = everyFieldChanged();
    const TWSettings record(changed);
    EXPECT_EQ(record.ContrastPercentage, 500);
    EXPECT_EQ(record.NewFormatKind, 99);
    EXPECT_EQ(record.BackgroundColor, Color(0xFF123456));
    EXPECT_EQ(record.ExportAsDictionary(), changed);
    EXPECT_EQ(TWSettings(record.ExportAsDictionary()), record);
    // Guards the comparisons above: an equality that held for any two records would fail here.
    EXPECT_NE(record, TWSettings());
}

TEST(TWSettings, MissingEntriesTakeDefaultsAndUnknownKeysAreIgnored)
{
    Dictionary d;
    d.SetValue("Name", "Web");
    d.SetValue("NotAField", 12);
    d.SetValue(3, "number key");
    TWSettings expected;
    expected.Name = "Web";
    EXPECT_EQ(TWSettings(d), expected);
}

TEST(TWSettings, KeepIdentityLeavesNameAndUniqueIDAndResetsOrLoadsTheRest)
{
    TWSettings record(everyFieldChanged());
    const QString name = record.Name, uid = record.UniqueID;

    // Every field differed from its default before this call, so one that the reset missed would
    // show in the comparison.
    record.LoadDictionary(Dictionary(), true); // the Reset command
    TWSettings expected;
    expected.Name = name;
    expected.UniqueID = uid;
    EXPECT_EQ(record, expected);

    Dictionary d;
    d.SetValue("Name", "Other");
    d.SetValue("UniqueID", "0123");
    d.SetValue("BlurRadius", 9);
    // The dictionary carries another name and id, yet with the flag set only BlurRadius may
    // change.
    record.LoadDictionary(d, true);
    expected.BlurRadius = 9;
    EXPECT_EQ(record, expected);

    record.LoadDictionary(d, false);
    EXPECT_EQ(record.Name, QString("Other"));
    EXPECT_EQ(record.UniqueID, QString("0123"));
}

// A store may hand values back in other types than were written: integers as reals or Int64, a packed colour as
// a (possibly negative) Int32.
TEST(TWSettings, StoredValuesOfOtherTypesConvertToTheFieldType)
{
    struct Case
    {
        const char* key;
        QVariant stored;
        qint32 TWSettings::*intField;
        qint32 expected;
    };
    // Reals lose their fraction, 7.9 giving 7, and a number too large stops at the limit: 2 to the
    // 40th becomes the Int32 maximum, where plain truncation to 32 bits would give 0.
    const Case ints[] = {
        { "SharpenSigma", 1.0, &TWSettings::SharpenSigma, 1 },
        { "BlurRadius", 7.9, &TWSettings::BlurRadius, 7 },
        { "CropLeft", qint64(1) << 40, &TWSettings::CropLeft, std::numeric_limits<qint32>::max() },
        { "CropTop", QString("42"), &TWSettings::CropTop, 42 },
        { "CropRight", true, &TWSettings::CropRight, 1 },
    };
    for (const Case& c : ints) {
        Dictionary d;
        d.SetValue(c.key, c.stored);
        EXPECT_EQ(TWSettings(d).*c.intField, c.expected) << c.key;
    }

    // Colours keep their 32 bits instead of being held to the Int32 range: -1 is read as
    // 0xFFFFFFFF, and 0x80000000, one above the Int32 maximum, stays as it is.
    const std::pair<QVariant, quint32> colours[] = {
        { int(0x00102030), 0x00102030 },
        { int(-1), 0xFFFFFFFF },
        { qint64(0xFF123456), 0xFF123456 },
        { double(0x00ABCDEF), 0x00ABCDEF },
        { quint32(0x80000000), 0x80000000 },
    };
    for (const auto& [stored, packed] : colours) {
        Dictionary d;
        d.SetValue("BackgroundColor", stored);
        EXPECT_EQ(TWSettings(d).BackgroundColor.value, packed) << stored.toString().toStdString();
    }

    // The same leniency for the other field types: 1 reads as true, and the number 12 as the text
    // "12".
    Dictionary d;
    d.SetValue("SepiaEnabled", 1);
    d.SetValue("RenameFileName", 12);
    EXPECT_TRUE(TWSettings(d).SepiaEnabled);
    EXPECT_EQ(TWSettings(d).RenameFileName, QString("12"));
}
