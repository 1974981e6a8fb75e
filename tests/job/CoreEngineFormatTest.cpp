/*
 * Runs one list of codes through both lookups, extension and exporter type, and expects empty
 * strings for codes outside 1 to 12.
 */
#include "job/CoreEngine.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CoreEngineFormats, ExtensionAndExporterTypeOfEveryCode)
{
    struct Case
    {
        qint32 code;
        const char* extension;
        // Four characters wherever set, so the trailing space in "jp2 " counts; codes 1 to 3 have
        // an extension but no exporter type.
        const char* exporterType;
    };
    // 0 and 13 sit just past either end of the known codes.
    const Case cases[] = {
        { std::numeric_limits<qint32>::min(), "", "" },
        { -1, "", "" },
        { 0, "", "" },
        { 1, ".png", "" },
        { 2, ".jpg", "" },
        { 3, ".gif", "" },
        { 4, ".tiff", "TIFF" },
        { 5, ".psd", "8BPS" },
        { 6, ".pict", "PICT" },
        { 7, ".bmp", "BMPf" },
        { 8, ".sgi", ".SGI" },
        { 9, ".mac", "PNTG" },
        { 10, ".tga", "TPIC" },
        { 11, ".jp2", "jp2 " },
        { 12, ".qti", "qtif" },
        { 13, "", "" },
        { 99, "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoreEngine::FileType2Extension(c.code), QString(c.extension)) << c.code;
        EXPECT_EQ(CoreEngine::FileType2QTCode(c.code), QString(c.exporterType)) << c.code;
    }
}
