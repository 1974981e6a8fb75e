#pragma once

#include "platform/ColourSteps.h"
#include "platform/PictureOps.h"
#include "platform/PictureRows.h"

#include <QSize>

#include <exception>
#include <memory>

class TWSettings;

// AdjustImage's work for a preset whose every step works row by row (the colour steps, the scale, the flattening of
// an opaque picture), done on the rows of an opaque picture as its reader hands them over: the same picture,
// to the bit, while only the scaled picture and a few rows are held, never the source.
class AdjustingRows : public PictureRows
{
public:
    // Whether AdjustImage's work with these settings, on an opaque picture of the source's size, is all row by row,
    // and there is some.
    static bool Applies(QSize source, const TWSettings& settings, bool smoothScaling);
    // A failure of its own (no memory for the picture, say) goes to `failure`, and Finish then gives a stand-in.
    AdjustingRows(QSize source, const TWSettings& settings, bool smoothScaling, std::exception_ptr& failure);
    // What one holds at its fullest, the picture it makes included.
    static qint64 HeldBytes(QSize source, const TWSettings& settings, bool smoothScaling);

    void Row(quint32* pixels) override;
    PictureRef Finish() override;

private:
    const int m_width;
    ColourSteps m_colours;
    std::unique_ptr<PictureOps::RowResizer> m_resizer;
    std::exception_ptr& m_failure;
};
