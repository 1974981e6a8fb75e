/*
 * Runs FormatFileSize over a table of sizes, units and decimal settings and compares the whole
 * text, including the thousands commas and the singular "byte". The rows sit close to the limits
 * of the bands, where rounding and the choice of unit could disagree.
 */
#include "files/FileSizeText.h"

#include <gtest/gtest.h>

namespace {

using FolderItemExtension::FormatFileSize;

struct SizeCase
{
    double bytes;
    // 0 picks a decimal unit by size and -1 a 1024-based one; 1 to 9 fix the unit, and 10 or -2
    // give an empty text. A negative size gives "--" with a fixed unit, even with 10, but loses
    // its sign with 0.
    int unit;
    bool keepDecimals;
    const char* expected;
};

// A double, since the fourth power, 2 to the 40th, would overflow a 32-bit int.
constexpr double kKi = 1024.0;

const SizeCase kCases[] = {
    // automatic decimal units, across every band and its limits
    { 0, 0, true, "0 bytes" },
    { 1, 0, true, "1 byte" },
    { 999, 0, true, "999 bytes" },
    { 1000, 0, true, "1 KB" },
    { 999999, 0, true, "1,000 KB" }, // the band is chosen before rounding
    { 1500000, 0, true, "1.5 MB" },
    { 2000000, 0, true, "2 MB" },
    { 1500000, 0, false, "1 MB" },
    { 1234567890, 0, false, "1 GB" },
    { 1234567890, 0, true, "1.2 GB" },
    { 2.5e12, 0, true, "2.5 TB" },
    { 2.5e15, 0, true, "2,500 TB" },
    { -2048, 0, true, "2 KB" },
    // automatic 1024-based units
    { 1023, -1, true, "1,023 bytes" },
    { 1024, -1, true, "1 KiB" },
    { 1048575, -1, true, "1,024 KiB" },
    { 1.5 * kKi * kKi, -1, true, "1.5 MiB" },
    { 5 * kKi * kKi * kKi, -1, true, "5 GiB" },
    { kKi * kKi * kKi * kKi, -1, true, "1 TiB" },
    { 1.94 * kKi * kKi * kKi * kKi, -1, false, "1 TiB" }, // decimals are cut off, not carried
    { 1.96 * kKi * kKi * kKi * kKi, -1, false, "2 TiB" }, // ... after the one-decimal rounding
    // fixed units
    { 1234567, 1, true, "1,234,567 bytes" },
    { 1234567, 1, false, "1,234,567 bytes" },
    { -1, 1, true, "--" },
    { -1, 10, false, "--" },
    { 1500, 2, true, "2 KB" },
    { 1536, 3, true, "2 KiB" },
    { 1260000, 4, true, "1.3 MB" },
    { 3 * kKi * kKi, 5, true, "3 MiB" },
    { 7.25e9, 6, false, "7 GB" },
    { kKi * kKi * kKi / 2, 7, true, "0.5 GiB" },
    { 3e12, 8, true, "3 TB" },
    { kKi * kKi * kKi * kKi, 9, true, "1 TiB" },
    { 1000, 10, true, "" },
    { 1000, -2, true, "" },
};

TEST(FormatFileSize, GivesTheTextOfEveryUnitAndBand)
{
    for (const SizeCase& c : kCases)
        EXPECT_EQ(FormatFileSize(c.bytes, c.unit, c.keepDecimals), QString::fromUtf8(c.expected))
            << c.bytes << " unit " << c.unit << " keep " << c.keepDecimals;
}

} // namespace
