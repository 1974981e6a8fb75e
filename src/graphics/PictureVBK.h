#pragma once

#include "graphics/Graphics.h"
#include "platform/Picture.h"

#include <memory>

class PictureVBK;
using PictureVBKRef = std::shared_ptr<PictureVBK>;

// One interface picture held twice: `Pic` for standard screens and `Pic2x`, twice as wide and high, for
// high-resolution ones. Drawing and state setters act on both members (the 2x one at doubled coordinates and
// sizes); measurements and reads come from the 1x member. A missing member needed by an operation raises
// NilObjectException.
class PictureVBK
{
public:
    // A nil member is made from the other with the plain aspect-fit scale; two nils make an empty pair.
    PictureVBK(PictureRef pic, PictureRef pic2x);

    PictureRef Pic;
    PictureRef Pic2x;

    // The scale of the member that suits a screen of `ratio` device pixels to a point, as DrawPictureVBK takes it:
    // 2 above 1, since the 2x member scaled down to a fractional ratio (or up to 3x) keeps the detail that the 1x
    // member stretched loses; otherwise 1.
    static int MemberScale(double ratio);
    // That member (nil when the pair lacks it).
    const PictureRef& Member(double ratio) const { return MemberScale(ratio) == 2 ? Pic2x : Pic; }

    int WidthVBK() const;
    int HeightVBK() const;

    void DrawStringVBK(const QString& text, int x, int y, int wrapWidth, bool condense);
    void TextFontVBK(const QString& font);
    QString TextFontVBK() const;
    void TextSizeVBK(double size);
    double TextSizeVBK() const;
    Color ForeColorVBK() const;
    void ForeColorVBK(Color colour);
    void FillRectVBK(int x, int y, int width, int height);
    double StringWidthVBK(const QString& text) const;
    int TextHeightVBK() const;
    int StringHeightVBK(const QString& text, int wrapWidth) const;
    void BoldVBK(bool bold);
    int TextAscentVBK() const;

    // Each member faded: its colour with its mask lightened by 150 (a member without a mask counts as opaque).
    PictureVBKRef CreateDisabledVBK() const;
    // Each member and its mask mirrored left to right.
    PictureVBKRef HMirrorVBK() const;
    // Each member through ExtensionGraphics::MakeDisabledVBK.
    PictureVBKRef MakeDisabledVBK(int type) const;
    // The 1x member into width x height, the 2x member into twice that, the same flags for both.
    PictureVBKRef ScaleVBK(int width, int height, bool enlarge, bool center, bool padToSize, bool highQuality) const;

private:
    // The drawing state of each member's context.
    Graphics::State m_state;
    Graphics::State m_state2x;

    Graphics context(const PictureRef& member, const Graphics::State& state) const;
};
