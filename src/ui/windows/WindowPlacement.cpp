/*
 * Corrects saved window geometry against the screens and works out positions for centred windows.
 * PlanFromStrings turns the four texts into numbers, lets FixTopLeft correct the position with the
 * window's present width and then FixWidthHeight the size, and returns a plan without moving
 * anything itself. The order of the screen list matters: CenterTopLeft uses its first entry, and
 * ScreenIndex settles ties by it.
 */
#include "ui/windows/WindowPlacement.h"

#include "platform/Convert.h"
#include "platform/NumberText.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace WindowPlacement {

namespace {

// Heights add up even for screens side by side: two of 1080 give 2160, so the limit is the sum and
// not the desktop's real extent.
int sumHeights(const QList<Screen>& screens)
{
    int sum = 0;
    for (const Screen& s : screens)
        sum += s.bounds.height();
    return sum;
}

int sumWidths(const QList<Screen>& screens)
{
    int sum = 0;
    for (const Screen& s : screens)
        sum += s.bounds.width();
    return sum;
}

} // namespace

QList<Screen> CurrentScreens()
{
    QList<Screen> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        out.append({ primary->geometry(), primary->availableGeometry() });
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            out.append({ screen->geometry(), screen->availableGeometry() });
    return out;
}

int ReadInt32(const QString& text)
{
    return Convert::DoubleToInt32(NumberText::Val(text));
}

void FixTopLeft(WindowDimensionsVBK& dims, const QList<Screen>& screens, int F, int M, int currentWidth)
{
    const int H = sumHeights(screens);
    const int W = sumWidths(screens);
    int top = dims.Top;
    int left = dims.Left;
    if (top < M + F)
        top = M + F;
    // A window 400 wide saved at -500 lies wholly left of 0; it goes to -390, which leaves 10 of
    // it to the right of 0.
    if (left < -currentWidth)
        left = 10 - currentWidth;
    // Runs after the menu bar check, so the bottom limit wins where the screens are too low for
    // both.
    if (H - F < top)
        top = H - F;
    if (W < left)
        left = W - 10;
    dims.Top = top;
    dims.Left = left;
}

std::optional<int> FixWidthHeight(
    WindowDimensionsVBK& dims, const QList<Screen>& screens, int F, int M, const Window& window)
{
    const int H = sumHeights(screens);
    const int W = sumWidths(screens);
    int width = std::min(std::max(dims.Width, window.minWidth), window.maxWidth);
    int height = std::min(std::max(dims.Height, window.minHeight), window.maxHeight);
    if (H < height)
        height = H - F - M;
    if (W < width)
        width = W;
    std::optional<int> moveLeftNow;
    // Tests where the window is now, not the saved Left, against the corrected new width.
    if (window.left < -width)
        moveLeftNow = 10 - width;
    dims.Width = width;
    dims.Height = height;
    return moveLeftNow;
}

Plan PlanFromStrings(const QString& top, const QString& left, const QString& width, const QString& height,
    const QList<Screen>& screens, int F, int M, const Window& window)
{
    Plan plan;
    WindowDimensionsVBK& d = plan.dims;
    d.Top = ReadInt32(top);
    d.Left = ReadInt32(left);
    d.Width = ReadInt32(width);
    d.Height = ReadInt32(height);
    FixTopLeft(d, screens, F, M, window.width);
    // An empty text was read as 0 and corrected like the rest; only this flag tells that nothing
    // was saved.
    d.TopSet = !top.isEmpty();
    d.LeftSet = !left.isEmpty();
    plan.moveLeftNow = FixWidthHeight(d, screens, F, M, window);
    d.WidthSet = !width.isEmpty();
    d.HeightSet = !height.isEmpty();
    return plan;
}

QPoint CenterTopLeft(const QList<Screen>& screens, int width, int height, int F, int M)
{
    if (screens.isEmpty())
        return {};
    const Screen& s = screens.first();
    // With 1000 free, a height of 600 and both F and M at 22, a third of the remaining 378 is 126,
    // and the top becomes 170.
    int top = Convert::DoubleToInt32((double(s.available.height()) - height - F) / 3.0 + M + F);
    if (top < s.available.top() + F)
        top = s.available.top() + F;
    const int left = Convert::DoubleToInt32(s.bounds.width() / 2.0 - width / 2.0);
    return { left, top };
}

QPoint CentredOver(const QRect& over, const QSize& frame, const QRect& available)
{
    const auto within
        = [](int start, int length, int low, int room) { return std::max(low, std::min(start, low + room - length)); };
    const QPoint centred(
        over.left() + (over.width() - frame.width()) / 2, over.top() + (over.height() - frame.height()) / 2);
    return { within(centred.x(), frame.width(), available.left(), available.width()),
        within(centred.y(), frame.height(), available.top(), available.height()) };
}

int ScreenIndex(const QRect& window, const QList<Screen>& screens)
{
    // Multiplied as double, since the product of two int sides could overflow.
    const double area = double(window.height()) * window.width();
    int best = -1;
    double bestShare = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& s = screens[i].bounds;
        const int x1 = std::max(window.left() - s.left(), 0);
        const int x2 = std::min(window.left() - s.left() + window.width(), s.width());
        const int y1 = std::max(window.top() - s.top(), 0);
        const int y2 = std::min(window.top() - s.top() + window.height(), s.height());
        const double overlap = (x2 < x1 || y2 < y1) ? 0 : double(x2 - x1) * (y2 - y1);
        // A window without area never counts as wholly held, and its share stays 0 on each screen,
        // so the answer is -1.
        if (overlap == area && area > 0)
            return i;
        const double share = area > 0 ? overlap / area : 0;
        // A tie goes to the first of the screens.
        if (share > bestShare) {
            bestShare = share;
            best = i;
        }
    }
    return best;
}

} // namespace WindowPlacement
