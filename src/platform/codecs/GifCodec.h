#pragma once

#include <QString>

#include <gif_lib.h>

// What the GIF reader and writer share. giflib reports errors by code and never jumps or prints.
namespace GifCodec {

// The library's text for an error code ("" for none).
QString Reason(int errorCode);

// Calls row(y) for each row of a frame in the order the file stores them: top-down, or the four passes of an
// interlaced frame (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1). Stops at the
// first row for which row returns false, and then returns false.
template <typename RowFn> bool ForEachStoredRow(int height, bool interlaced, RowFn&& row)
{
    static constexpr int kStart[] = { 0, 4, 2, 1 };
    static constexpr int kStep[] = { 8, 8, 4, 2 };
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? kStart[pass] : 0; y < height; y += interlaced ? kStep[pass] : 1)
            if (!row(y))
                return false;
    return true;
}

} // namespace GifCodec
