/*
 * Draws the program's pictures with QPainter calls. A table pairs a picture's name with its size
 * in points and a drawing function; FindArtwork hands out an entry and the caller runs its draw on
 * a painter of its own. Functions with a size parameter s work in fractions of it and serve
 * several sizes, while the others use fixed coordinates that must agree with the size in the
 * table. The drawing functions set the pen and brush they need and mostly leave them changed, so a
 * painter should not be expected to come back as it was.
 */
#include "Artwork.h"

#include "ArtworkShapes.h"

#include <QPainter>
#include <QPolygonF>

#include <vector>

using namespace ArtworkShapes;

namespace {

// All measures are fractions of s, so one drawing serves every size. The tile starts at 0.06 and
// is 0.88 wide, which leaves 0.06 free on each side.
void appIcon(QPainter& p, double s)
{
    // A rounded dark tile holding two stacked photos: a batch of pictures.
    VerticalGradient(p, QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), Hex(0x3C6FC4), Hex(0x1D3C78), s * 0.18);
    // The order makes the stack: this photo, tilted counterclockwise, is partly covered by the
    // next, which leans the other way.
    Photo(p, QRectF(s * 0.2, s * 0.22, s * 0.56, s * 0.46), -9);
    Photo(p, QRectF(s * 0.26, s * 0.32, s * 0.56, s * 0.46), 6);
}

void alert(QPainter& p, double s)
{
    p.setPen(QPen(Hex(0x9A6A00), s / 16));
    p.setBrush(Hex(0xFFC531));
    p.drawPolygon(QPolygonF({ QPointF(s / 2, s * 0.06), QPointF(s * 0.96, s * 0.92), QPointF(s * 0.04, s * 0.92) }));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x202020));
    // The bar and the dot below it share the same left edge and width, 0.45 to 0.55, which centres
    // both under the triangle's tip.
    p.drawRect(QRectF(s * 0.45, s * 0.32, s * 0.1, s * 0.34));
    p.drawRect(QRectF(s * 0.45, s * 0.72, s * 0.1, s * 0.1));
}

// When on, track is ignored, and when off, accent is ignored; the table passes 0 for the unused
// one.
void switchFace(QPainter& p, bool on, unsigned track, unsigned knob, unsigned accent)
{
    // The half-point inset makes room for the outline: a 1-point pen centred on this edge covers
    // exactly 0 to 37 across and 0 to 16 down.
    const QRectF body(0.5, 0.5, 36, 15);
    p.setPen(QPen(Hex(0x111111), 1));
    p.setBrush(on ? Hex(accent) : Hex(track));
    p.drawRoundedRect(body, 7.5, 7.5);
    // Off, the thumb spans 2 to 15, and on, 22 to 35, so it stops 2 points from the picture's edge
    // at either end.
    const QRectF thumb(on ? 22 : 2, 2, 13, 12);
    VerticalGradient(p, thumb, Hex(knob), Hex(knob).darker(125), 6);
}

// The gradient is set up here rather than through VerticalGradient, because that helper turns the
// pen off and the knob needs its dark outline.
void sliderKnob(QPainter& p, unsigned top, unsigned bottom)
{
    p.setPen(QPen(Hex(0x101010), 1));
    QLinearGradient g(0, 0, 0, 13);
    g.setColorAt(0, Hex(top));
    g.setColorAt(1, Hex(bottom));
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
}

// A track piece 11 points high: a 3-point bar through rows 4 to 6, rounded at the caps.
void sliderTrack(QPainter& p, int width, int roundSide, unsigned colour)
{
    // A negative roundSide rounds the left end, a positive one the right end, and 0 gives the
    // plain middle piece.
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(colour));
    if (roundSide == 0) {
        p.drawRect(QRectF(0, 4, width, 3));
        return;
    }
    // The bar is 3 points longer than the piece, which pushes its other rounded end out of the
    // picture. With a width of 3, the left cap runs from 0 to 6 and the right cap from -3 to 3, so
    // the inner end looks square and meets the middle piece flush.
    p.drawRoundedRect(QRectF(roundSide < 0 ? 0 : -3, 4, width + 3, 3), 1.5, 1.5);
}

void setupMarker(QPainter& p, unsigned fill, bool check)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(fill));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    if (check)
        Check(p, QRectF(4.5, 5, 7, 5.5), Qt::white, 1.8);
}

// The mark colour is used only when on is true, so the unchecked entries pass an empty one.
void checkbox(QPainter& p, unsigned face, unsigned border, bool on, const QColor& mark)
{
    p.setPen(QPen(Hex(border), 1));
    p.setBrush(Hex(face));
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2.5, 2.5);
    if (on)
        Check(p, QRectF(3, 3.5, 8, 6.5), mark, 1.8);
}

void toolbarGear(QPainter& p)
{
    // The origin moves to the centre of the 32-point picture so the teeth can turn around it. The
    // shift is not undone here.
    p.translate(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x6B6F76));
    // A tooth reaches from 6 to 14 points out, and the disc of radius 10 drawn next covers its
    // inner part, leaving 4 points showing. Eight turns of 45 degrees make a full circle, so the
    // rotation ends where it began.
    for (int i = 0; i < 8; ++i) {
        p.drawRoundedRect(QRectF(-2.5, -14, 5, 8), 1, 1);
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 10, 10);
    // The hub is painted in a light colour; it is not a hole, so the background does not show
    // through.
    p.setBrush(Hex(0xE6E8EB));
    p.drawEllipse(QPointF(0, 0), 4, 4);
}

void softwareUpdate(QPainter& p)
{
    // A radius of 14 on a 28-point square turns the rounded rectangle into a circle.
    VerticalGradient(p, QRectF(2, 2, 28, 28), Hex(0x63B3F6), Hex(0x2169C7), 14);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({ QPointF(16, 25), QPointF(8, 15), QPointF(13, 15), QPointF(13, 7), QPointF(19, 7),
        QPointF(19, 15), QPointF(24, 15) }));
}

void bug(QPainter& p, double s)
{
    VerticalGradient(p, QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), Hex(0xF4F4F4), Hex(0xD6D6D6), s * 0.18);
    p.setPen(QPen(Hex(0x2B2B2B), s / 32));
    // Three legs per side run from the middle line outwards and slightly up. At s = 32 the right
    // leg for 0.58 goes from (16, 18.56) to (25.6, 16.96). They are drawn before the body, which
    // hides their inner ends.
    for (int side : { -1, 1 })
        for (double y : { 0.45, 0.58, 0.71 })
            p.drawLine(QPointF(s / 2, s * y), QPointF(s / 2 + side * s * 0.3, s * (y - 0.05)));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xC8362B));
    p.drawEllipse(QRectF(s * 0.32, s * 0.34, s * 0.36, s * 0.46));
    p.setBrush(Hex(0x2B2B2B));
    p.drawEllipse(QRectF(s * 0.39, s * 0.2, s * 0.22, s * 0.18));
}

void smile(QPainter& p, double s)
{
    p.setPen(QPen(Hex(0xC48A00), s / 40));
    p.setBrush(Hex(0xFFD34A));
    p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
    p.setBrush(Hex(0x3A2A00));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(s * 0.33, s * 0.32, s * 0.09, s * 0.14));
    p.drawEllipse(QRectF(s * 0.58, s * 0.32, s * 0.09, s * 0.14));
    p.setPen(QPen(Hex(0x3A2A00), s / 22, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
    // Starting at -20 and sweeping -140 passes through the bottom to -160, which gives the
    // upturned mouth.
    p.drawArc(QRectF(s * 0.27, s * 0.3, s * 0.46, s * 0.44), -20 * 16, -140 * 16);
}

// The coordinates are fixed for a 200 by 120 picture. Both forms share the dashed frame; then
// comes either a photo with a down arrow or a ring of eight bars.
void placeholder(QPainter& p, bool processing)
{
    p.setPen(QPen(Hex(0x8C8C8C), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, 192, 112), 12, 12);
    if (!processing) {
        Photo(p, QRectF(72, 22, 56, 46), -6);
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xB4B4B4));
        p.drawPolygon(QPolygonF({ QPointF(100, 102), QPointF(86, 86), QPointF(95, 86), QPointF(95, 74),
            QPointF(105, 74), QPointF(105, 86), QPointF(114, 86) }));
        return;
    }
    // Opacity climbs from 60 for the first bar to 60 + 7 * 24 = 228 for the last, so the ring
    // looks like a spinner, though the picture is still. Save and restore keep the shift and turn
    // of one bar from adding to the next.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(100, 60);
        p.rotate(i * 45);
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xB4B4B4, 60 + i * 24));
        p.drawRoundedRect(QRectF(-3, -28, 6, 14), 3, 3);
        p.restore();
    }
}

void magnifier(QPainter& p, bool bigger)
{
    p.setPen(QPen(Hex(0xB0B0B0), 1.4));
    p.setBrush(Qt::NoBrush);
    const double r = bigger ? 4.6 : 3.2;
    p.drawEllipse(QPointF(5.5, 5.5), r, r);
    // The factor 0.7 is close to the cosine of 45 degrees, so the handle starts on the lens's rim:
    // with r = 4.6, at about 8.72. Both sizes end at the same point.
    p.drawLine(QPointF(5.5 + r * 0.7, 5.5 + r * 0.7), QPointF(12.3, 12.3));
}

void grip(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x8A8A8A));
    // Dots of 2 points at a pitch of 3 start at 0.5, 3.5 and 6.5, so the last ends at 8.5 and the
    // grid sits centred in 9 points.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QRectF(col * 3 + 0.5, row * 3 + 0.5, 2, 2));
}

const std::vector<Artwork>& table()
{
    // Built on the first call and kept constant until the program ends, so pointers to its entries
    // stay valid. A new entry's size must match the coordinates its function draws in.
    static const std::vector<Artwork> artworks = {
        { "picBorderlessResizer", { 9, 9 }, grip },
        { "picReportABug", { 64, 64 }, [](QPainter& p) { bug(p, 64); } },
        { "picResizeWidget", { 6, 6 },
            [](QPainter& p) { VerticalGradient(p, QRectF(0, 0, 6, 6), Hex(0x3A3A3A), Hex(0x6A6A6A), 3); } },
        { "picSmile128", { 128, 128 }, [](QPainter& p) { smile(p, 128); } },
        { "picToolbarDebug", { 32, 32 }, [](QPainter& p) { bug(p, 32); } },
        { "picTypeAlert", { 16, 16 }, [](QPainter& p) { alert(p, 16); } },
        { "picFlatCheckboxOff", { 14, 14 }, [](QPainter& p) { checkbox(p, 0xFFFFFF, 0x9A9A9A, false, {}); } },
        { "picFlatCheckboxOn", { 14, 14 }, [](QPainter& p) { checkbox(p, 0x3A7BE0, 0x2A5FB0, true, Qt::white); } },
        { "imgDarkCheckboxCheckedNormal", { 14, 14 },
            [](QPainter& p) { checkbox(p, 0x4A4A4A, 0x1A1A1A, true, Hex(0xE5E5E5)); } },
        { "imgDarkCheckboxUnCheckedNormal", { 14, 14 },
            [](QPainter& p) { checkbox(p, 0x4A4A4A, 0x1A1A1A, false, {}); } },
        { "picSetupActive", { 16, 16 }, [](QPainter& p) { setupMarker(p, 0x3A7BE0, false); } },
        { "picSetupFinished", { 16, 16 }, [](QPainter& p) { setupMarker(p, 0x3FA34D, true); } },
        { "picSetupFinishedNot", { 16, 16 }, [](QPainter& p) { setupMarker(p, 0xC4C4C4, false); } },
        { "picDarkSliderKnobDisabled", { 13, 13 }, [](QPainter& p) { sliderKnob(p, 0x5A5A5A, 0x4A4A4A); } },
        { "picDarkSliderKnobPressed", { 13, 13 }, [](QPainter& p) { sliderKnob(p, 0xA8A8A8, 0x8A8A8A); } },
        { "picDarkSliderKnobRegular", { 13, 13 }, [](QPainter& p) { sliderKnob(p, 0xE8E8E8, 0xB8B8B8); } },
        { "picDarkSliderTrackLeft", { 3, 11 }, [](QPainter& p) { sliderTrack(p, 3, -1, 0x8E8E8E); } },
        { "picDarkSliderTrackLeftDisabled", { 3, 11 }, [](QPainter& p) { sliderTrack(p, 3, -1, 0x4E4E4E); } },
        { "picDarkSliderTrackMid", { 1, 11 }, [](QPainter& p) { sliderTrack(p, 1, 0, 0x8E8E8E); } },
        { "picDarkSliderTrackMidDisabled", { 1, 11 }, [](QPainter& p) { sliderTrack(p, 1, 0, 0x4E4E4E); } },
        { "picDarkSliderTrackRight", { 3, 11 }, [](QPainter& p) { sliderTrack(p, 3, 1, 0x8E8E8E); } },
        { "picDarkSliderTrackRightDisabled", { 3, 11 }, [](QPainter& p) { sliderTrack(p, 3, 1, 0x4E4E4E); } },
        { "picDarkSwitchLeftDisabled", { 37, 16 }, [](QPainter& p) { switchFace(p, false, 0x333333, 0x5C5C5C, 0); } },
        { "picDarkSwitchLeftNormal", { 37, 16 }, [](QPainter& p) { switchFace(p, false, 0x4A4A4A, 0xE4E4E4, 0); } },
        { "picDarkSwitchLeftPressed", { 37, 16 }, [](QPainter& p) { switchFace(p, false, 0x3A3A3A, 0xB0B0B0, 0); } },
        { "picDarkSwitchRightDisabled", { 37, 16 }, [](QPainter& p) { switchFace(p, true, 0, 0x5C5C5C, 0x2F3F58); } },
        { "picDarkSwitchRightNormal", { 37, 16 }, [](QPainter& p) { switchFace(p, true, 0, 0xF0F0F0, 0x3A7BE0); } },
        { "picDarkSwitchRightPressed", { 37, 16 }, [](QPainter& p) { switchFace(p, true, 0, 0xB8B8B8, 0x2A5FB0); } },
        { "picDial", { 26, 26 },
            [](QPainter& p) {
                VerticalGradient(p, QRectF(1, 1, 24, 24), Hex(0xF2F2F2), Hex(0xB8B8B8), 12);
                // The ring covers the outermost point of the picture, and the filled circle, inset
                // by 1, meets its inner edge.
                Ring(p, QRectF(0, 0, 26, 26), Hex(0x5A5A5A), 1);
            } },
        { "imgDropImagesHere", { 200, 120 }, [](QPainter& p) { placeholder(p, false); } },
        { "imgProcessing", { 200, 120 }, [](QPainter& p) { placeholder(p, true); } },
        { "picAppIcon", { 64, 64 }, [](QPainter& p) { appIcon(p, 64); } },
        { "picAppIcon_384x384", { 384, 384 }, [](QPainter& p) { appIcon(p, 384); } },
        { "picImageSizeBigger", { 13, 13 }, [](QPainter& p) { magnifier(p, true); } },
        { "picImageSizeSmaller", { 13, 13 }, [](QPainter& p) { magnifier(p, false); } },
        { "picModernSidebarAdd", { 16, 16 },
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(Hex(0x4F5B6B));
                p.drawRect(QRectF(7, 2, 2, 12));
                p.drawRect(QRectF(2, 7, 12, 2));
            } },
        { "picModernSidebarTrash", { 16, 16 },
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(Hex(0x4F5B6B));
                p.drawRect(QRectF(2, 3, 12, 2));
                p.drawRect(QRectF(6, 1, 4, 2));
                p.drawRoundedRect(QRectF(3.5, 6, 9, 9), 1.5, 1.5);
            } },
        { "picToolbandPlay", { 20, 20 },
            [](QPainter& p) {
                VerticalGradient(p, QRectF(0, 0, 20, 20), Hex(0x4FA55A), Hex(0x2B7A36), 10);
                // The triangle runs from 7.5 to 15, which looks off centre, but its centre of
                // gravity lies at 10, the middle of the circle.
                PlayTriangle(p, QRectF(7.5, 5.5, 7.5, 9), Qt::white);
            } },
        { "picToolbarGeneral", { 32, 32 }, toolbarGear },
        { "picToolbarSoftwareUpdate", { 32, 32 }, softwareUpdate },
    };
    return artworks;
}

} // namespace

const Artwork* FindArtwork(const QString& name)
{
    // Names are compared exactly, including case, and the first match wins.
    for (const Artwork& artwork : table())
        if (artwork.name == name)
            return &artwork;
    return nullptr;
}

// Goes past the table, whose icon entries have fixed sizes, so the icon can be drawn at any size.
void DrawAppIcon(QPainter& p, double size)
{
    appIcon(p, size);
}
