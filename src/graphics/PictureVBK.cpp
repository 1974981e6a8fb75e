/*
 * Keeps a picture in two sizes, 1x and 2x, and gives callers one set of coordinates, those of the
 * 1x member. Each drawing call runs twice, the second time with positions and sizes doubled, on a
 * short-lived Graphics that gets a copy of that member's stored state. Setters therefore write
 * both states, while measurements and getters read the 1x side alone. The operations that make a
 * new picture treat the members separately and join the results in a new pair.
 */
#include "graphics/PictureVBK.h"

#include "graphics/ExtensionGraphics.h"
#include "platform/Convert.h"
#include "platform/PictureOps.h"

PictureVBK::PictureVBK(PictureRef pic, PictureRef pic2x)
    : Pic(std::move(pic))
    , Pic2x(std::move(pic2x))
{
    if (!Pic && !Pic2x)
        return;
    if (!Pic)
        Pic = ExtensionGraphics::ScaleVBK(Pic2x, Convert::DoubleToInt32(Pic2x->Width() / 2.0),
            Convert::DoubleToInt32(Pic2x->Height() / 2.0), false, false, false, false);
    // Enlarging must be on: without it the scaler returns Pic itself, both members would be one
    // image, and each drawing call would land on it twice.
    if (!Pic2x && Pic)
        Pic2x = ExtensionGraphics::ScaleVBK(Pic, Pic->Width() * 2, Pic->Height() * 2, true, false, false, false);
}

Graphics PictureVBK::context(const PictureRef& member, const Graphics::State& state) const
{
    Graphics g(Checked(member).Image());
    g.state = state;
    return g;
}

int PictureVBK::MemberScale(double ratio)
{
    // A ratio even slightly above 1 takes the 2x member, so 1.25 gives 2.
    return ratio > 1 ? 2 : 1;
}

int PictureVBK::WidthVBK() const
{
    return Checked(Pic).Width();
}

int PictureVBK::HeightVBK() const
{
    return Checked(Pic).Height();
}

void PictureVBK::DrawStringVBK(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    context(Pic, m_state).DrawString(text, x, y, wrapWidth, condense);
    // A wrapWidth of 0 stays 0 when doubled, so unwrapped text is unwrapped in both members.
    context(Pic2x, m_state2x).DrawString(text, 2 * x, 2 * y, 2 * wrapWidth, condense);
}

void PictureVBK::TextFontVBK(const QString& font)
{
    m_state.TextFont = font;
    m_state2x.TextFont = font;
}

QString PictureVBK::TextFontVBK() const
{
    return m_state.TextFont;
}

void PictureVBK::TextSizeVBK(double size)
{
    m_state.TextSize = float(size);
    m_state2x.TextSize = float(size * 2);
}

double PictureVBK::TextSizeVBK() const
{
    return m_state.TextSize;
}

Color PictureVBK::ForeColorVBK() const
{
    return m_state.ForeColor;
}

void PictureVBK::ForeColorVBK(Color colour)
{
    m_state.ForeColor = colour;
    m_state2x.ForeColor = colour;
}

void PictureVBK::FillRectVBK(int x, int y, int width, int height)
{
    context(Pic, m_state).FillRect(x, y, width, height);
    context(Pic2x, m_state2x).FillRect(2 * x, 2 * y, 2 * width, 2 * height);
}

double PictureVBK::StringWidthVBK(const QString& text) const
{
    return context(Pic, m_state).StringWidth(text);
}

int PictureVBK::TextHeightVBK() const
{
    return context(Pic, m_state).TextHeight();
}

int PictureVBK::StringHeightVBK(const QString& text, int wrapWidth) const
{
    return context(Pic, m_state).StringHeight(text, wrapWidth);
}

void PictureVBK::BoldVBK(bool bold)
{
    m_state.Bold = bold;
    m_state2x.Bold = bold;
}

int PictureVBK::TextAscentVBK() const
{
    return context(Pic, m_state).TextAscent();
}

namespace {

PictureRef disabledMember(const PictureRef& member)
{
    const Picture& source = Checked(member);
    PictureRef faded = PictureOps::CopyPictureWithoutMaskMBS(source);
    QImage mask = source.HasMask() ? source.Mask() : faded->MaskCreate();
    // A mask level counts transparency, 255 being fully clear, so adding 150 fades the picture: 0
    // becomes 150, and levels from 105 up end at 255.
    uchar levels[256];
    for (int i = 0; i < 256; ++i)
        levels[i] = uchar(std::min(255, i + 150));
    PictureOps::ApplyLevels(mask, levels);
    faded->SetMask(std::move(mask));
    return faded;
}

PictureRef mirroredMember(const PictureRef& member)
{
    const Picture& source = Checked(member);
    PictureRef mirrored = PictureOps::CopyPictureWithoutMaskMBS(source);
    PictureOps::HMirrorPictureMBS(*mirrored);
    // The mask has to turn with the colour, or the transparent parts would stay on the old side.
    if (source.HasMask()) {
        QImage mask = source.Mask();
        PictureOps::MirrorImage(mask, true);
        mirrored->SetMask(std::move(mask));
    }
    return mirrored;
}

} // namespace

PictureVBKRef PictureVBK::CreateDisabledVBK() const
{
    PictureRef one = disabledMember(Pic);
    return std::make_shared<PictureVBK>(std::move(one), disabledMember(Pic2x));
}

PictureVBKRef PictureVBK::HMirrorVBK() const
{
    PictureRef one = mirroredMember(Pic);
    return std::make_shared<PictureVBK>(std::move(one), mirroredMember(Pic2x));
}

PictureVBKRef PictureVBK::MakeDisabledVBK(int type) const
{
    PictureRef one = ExtensionGraphics::MakeDisabledVBK(Pic, type);
    return std::make_shared<PictureVBK>(std::move(one), ExtensionGraphics::MakeDisabledVBK(Pic2x, type));
}

// Each member is fitted and rounded down by itself, so without padding the 2x result need not be
// exactly double: 10x3 and 20x6 into a 5x5 box give 5x1 and 10x3. A member that needs no scaling
// is shared with this pair, not copied.
PictureVBKRef PictureVBK::ScaleVBK(
    int width, int height, bool enlarge, bool center, bool padToSize, bool highQuality) const
{
    PictureRef one = ExtensionGraphics::ScaleVBK(Pic, width, height, enlarge, center, padToSize, highQuality);
    return std::make_shared<PictureVBK>(std::move(one),
        ExtensionGraphics::ScaleVBK(Pic2x, 2 * width, 2 * height, enlarge, center, padToSize, highQuality));
}
