#pragma once

#include <QString>

// The readers' reasons for refusing a file that they share, worded for the person who added it.
namespace ReaderReasons {

// A picture larger than the pixel budget.
QString OverBudget(qint64 width, qint64 height);
// A file that declares far more pixels than its bytes could hold (the shape of a decompression bomb).
QString FarTooSmall(qint64 width, qint64 height);
// A file larger than a reader takes at all.
QString FileTooLarge(qint64 maxBytes);
QString NotARegularFile();
QString NoPicture();
// A file that ends before the reader has a picture of it.
QString CutShort();
QString Empty();

} // namespace ReaderReasons
