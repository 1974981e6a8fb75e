#pragma once

#include "platform/Picture.h"

#include <QtGlobal>

// Where a reader that hands its picture over row by row puts the rows: every row, top to bottom, as 32-bit pixels
// (0xffRRGGBB) of the picture's width, which the rows may change in place; the picture they make comes out at the
// end. They never throw: a failure of their own is kept for their owner to tell.
class PictureRows
{
public:
    virtual ~PictureRows() = default;
    virtual void Row(quint32* pixels) = 0;
    virtual PictureRef Finish() = 0;
};
