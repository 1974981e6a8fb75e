#pragma once

#include "platform/Seam.h"

#include "graphics/Graphics.h"
#include "platform/Color.h"
#include "platform/Picture.h"

#include <functional>
#include <memory>

class FolderItem;

class PictureVBK;
using PictureVBKRef = std::shared_ptr<PictureVBK>;

// Drawing helpers of the drawn interface and the aspect-fit scaler that the engine, the thumbnails and the picture
// pairs share.
namespace ExtensionGraphics {

// --- Aspect-fit scaler -----------------------------------------------------------------------------------------

// The picture scaled with its mask to fit inside width x height, keeping its proportions. Returns nil for a nil
// picture, and the very same picture when it already has the box's size, or when it fits and may be neither
// enlarged nor padded. With padToSize the result is exactly the box, the image at its top left or centred, the
// padding transparent when the picture has a mask (else the new picture's white). highQuality selects the
// Lanczos resampler, otherwise the plain (nearest) scale. Sides are at least 1; a result over the pixel budget
// raises OutOfMemoryException.
PictureRef ScaleVBK(
    const PictureRef& picture, int width, int height, bool enlarge, bool center, bool padToSize, bool highQuality);
// The size ScaleVBK gives the image of a picture of `source` size (without padding).
QSize FitSize(QSize source, int width, int height, bool enlarge);
// The same operation under the module's own name.
PictureRef ScalePictureWithMask(
    const PictureRef& picture, int width, int height, bool enlarge, bool center, bool padToSize, bool highQuality);

// --- Gradients -------------------------------------------------------------------------------------------------

// Horizontal (the only mode the program uses): rows top + first .. top + last, colour 1 on row top and colour 2
// on row top + last, each row from left to the right end (the context's width for width -1, else left + width
// - 1). Vertical: columns left + first .. left + width, blended in HSV, from top to last - top - 1.
void PaintGradientVBK(
    Graphics& g, int first, int last, int top, Color colour1, Color colour2, int left, int width, bool vertical);
// Horizontal: rows start .. height - 1 of the rectangle, colour 2 approached but not reached. Vertical: columns
// start .. width, blended in HSV.
void PaintGradientNewVBK(
    Graphics& g, bool vertical, int left, int top, int width, int height, Color colour1, Color colour2, int start);
// Two stacked bands: colour 1 to 2 over the upper half, colour 3 to 4 over the lower half.
void PaintGlassVBK(
    Graphics& g, int left, int top, int width, int height, Color colour1, Color colour2, Color colour3, Color colour4);

// --- Pictures --------------------------------------------------------------------------------------------------

// Draws the member of the pair that matches the scale (the 2x member at 2, else the 1x member) at the 1x size;
// nothing for a nil pair or a nil member.
void DrawPictureVBK(Graphics& g, const PictureVBK* pair, int x, int y, int scale);
// A lightened copy (220 for type 1, 75 for type 2, else 150) with the picture's mask.
PictureRef MakeDisabledVBK(const PictureRef& picture, int type);
// A copy darkened by 64 on each channel, with the picture's mask.
PictureRef MakePressedVBK(const PictureRef& picture);
PictureVBKRef MakePressedVBK(const PictureVBK& pair);

// --- File icons ----------------------------------------------------------------------------------------------

// Gives a file's icon at size x size, or nil. Icons come from the desktop (the interface layer installs the
// source at start-up, a ScopedIconSource); without a source every icon is missing. Main thread only.
using IconSource = std::function<PictureRef(const FolderItem& file, int size, bool iconFlag, int iconMethod)>;

// The file's icon as a pair at the 1x size: the fallback pair itself when the file does not exist; a missing
// member is replaced by a copy of the fallback's member (a nil member needed then raises NilObjectException);
// nil when there is neither an icon nor a fallback. A nil file raises NilObjectException.
PictureVBKRef IconRetinaVBK(
    const FolderItem* file, int size, const PictureVBKRef& fallback, bool iconFlag, int iconMethod);

} // namespace ExtensionGraphics

class ScopedIconSource : Seam<ExtensionGraphics::IconSource>::Scoped
{
public:
    explicit ScopedIconSource(ExtensionGraphics::IconSource source);
};
