#pragma once

#include <QString>

namespace FolderItemExtension {

// A byte count as a short text: "999 bytes", "1.5 MB", "1,024 KiB". unit: 0 automatic decimal units, -1 automatic
// 1024-based units, 1 bytes, 2 KB, 3 KiB, 4 MB, 5 MiB, 6 GB, 7 GiB, 8 TB, 9 TiB; any other code gives "". Digits
// are grouped by "," and the decimal mark is "." whatever the locale. keepDecimals keeps a non-zero decimal (2.5 MB)
// and drops a zero one (2 MB); without it every decimal is cut off, not rounded (2.9 MB gives 2 MB). The sign is
// never shown, and -1 means unknown: "--".
QString FormatFileSize(double bytes, int unit, bool keepDecimals);

} // namespace FolderItemExtension
