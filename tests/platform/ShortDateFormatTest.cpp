/*
 * Gives date patterns to ShortDateFormat::FromPattern and checks the order of the parts, the text
 * between them and the leading zeros it reads from each, or that it refuses the pattern.
 */
#include "platform/ShortDateFormat.h"

#include <gtest/gtest.h>

TEST(ShortDateFormat, ReadsOrderSeparatorAndZerosFromPatterns)
{
    const struct
    {
        const char* pattern;
        bool ok;
        const char* separator;
        bool zeroDay, zeroMonth;
        const char* order;
    } cases[] = {
        { "dd.MM.yyyy", true, ".", true, true, "dmy" },
        { "M/d/yy", true, "/", false, false, "mdy" },
        { "yyyy-MM-d", true, "-", false, true, "ymd" },
        { "dd. MM. yyyy", true, ". ", true, true, "dmy" },
        { "d MMM yyyy", false, "", false, false, "" }, // month by name
        { "dddd d/M/yy", false, "", false, false, "" }, // week day
        { "yyyyMMdd", false, "", false, false, "" }, // no separator
        { "", false, "", false, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const ShortDateFormat f = ShortDateFormat::FromPattern(c.pattern);
        EXPECT_EQ(f.ok, c.ok);
        // A refused pattern is checked for `ok` alone, so the blank fields in those rows promise
        // nothing about the result.
        if (!c.ok)
            continue;
        EXPECT_EQ(f.DateSeparator, c.separator);
        EXPECT_EQ(f.ShowLeadingZeroForDay, c.zeroDay);
        EXPECT_EQ(f.ShowLeadingZeroForMonth, c.zeroMonth);
        EXPECT_EQ(f.DateOrder, c.order);
    }
}
