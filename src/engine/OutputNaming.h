#pragma once

#include "files/FolderItemExtension.h"
#include "job/TWSettings.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

// Output file names of a batch run: the rename variables, the safe form of a name and the length limit, and the
// time texts of the progress display. Pure functions, so the processing thread and its tests share them.
namespace OutputNaming {

// Longest file name the file system takes, in UTF-8 bytes.
constexpr int kMaxNameBytes = FolderItemExtension::kMaxNameBytes;

// `base` followed by `suffix`, the base cut at a character boundary so that the whole stays within
// kMaxNameBytes. ASCII names are cut to exactly 255 characters.
QString FitName(const QString& base, const QString& suffix);

// The name made safe for the destination folder: in the part before the extension ":", "/" and NUL become ".",
// then with `webSafe` that part is URL-encoded. The extension is kept; a name that grew past the limit is cut
// again in its base, never inside an escape. A result that would name the folder itself or its parent ("", ".",
// "..") has its dots replaced by "_".
QString FixFileName(const QString& name, bool webSafe);

// The text of a rename variable (0 none, 1 counter, 2 index, 3 hour, 4 minute, 5 second, 6 time, 7 date, 8 day,
// 9 month, 10 year) for the image at `index` of a run whose last image is at `lastIndex`, at the moment `now`.
QString GetExtraFileNameVariable(int kind, int index, int lastIndex, const QDateTime& now);

// A duration in ticks (1/60 s) as hours, minutes and seconds, "HH:MM:SS"; hours grow past two digits.
QString GetDuration(double ticks);

// The output file name of the image at `index` before any collision is settled: the rename pattern of the
// settings, or else the source's name with its last extension replaced; then fitted to the limit and made safe.
// `kind` is the output format code (1..12) that gives the extension.
QString OutputFileName(
    const TWSettings& settings, const QString& sourceName, qint32 kind, int index, int lastIndex, const QDateTime& now);

// The n-th "New Name" candidate for a taken name: base ".n" extension (photo.png gives photo.1.png).
QString NewNameCandidate(const QString& takenName, int n);

// The taken name and the number whose New Name candidate `name` is (photo.3.png gives photo.png and 3), when it is
// one.
std::optional<std::pair<QString, int>> NewNameOrigin(const QString& name);

} // namespace OutputNaming
