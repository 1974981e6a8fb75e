/*
 * Turns format codes into extensions and exporter types. Both look-ups go through one
 * bounds-checked function into one table where the code is the index, so rows must keep their
 * order.
 */
#include "job/CoreEngine.h"

#include <array>

namespace CoreEngine {

namespace {

struct FormatRow
{
    const char* extension;
    const char* exporterType; // case-sensitive, exactly four characters
};

// Indexed by FormatKind code 0 to 12.
constexpr std::array<FormatRow, 13> kFormats { {
    { "", "" },
    { ".png", "" },
    { ".jpg", "" },
    { ".gif", "" },
    { ".tiff", "TIFF" },
    { ".psd", "8BPS" },
    { ".pict", "PICT" },
    { ".bmp", "BMPf" },
    { ".sgi", ".SGI" },
    { ".mac", "PNTG" },
    { ".tga", "TPIC" },
    { ".jp2", "jp2 " },
    { ".qti", "qtif" },
} };

const FormatRow* rowFor(qint32 code)
{
    // The test comes before the indexing: -1 and 13 give null, which the callers turn into a null
    // QString, while code 0 finds a row of empty strings.
    return code >= 0 && code < qint32(kFormats.size()) ? &kFormats[code] : nullptr;
}

} // namespace

QString FileType2Extension(qint32 code)
{
    const FormatRow* row = rowFor(code);
    return row ? QString::fromLatin1(row->extension) : QString();
}

QString FileType2QTCode(qint32 code)
{
    const FormatRow* row = rowFor(code);
    return row ? QString::fromLatin1(row->exporterType) : QString();
}

} // namespace CoreEngine
