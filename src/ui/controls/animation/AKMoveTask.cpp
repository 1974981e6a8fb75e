/*
 * Animates a widget's bounds by recomputing the whole rectangle from the clock on each frame, so
 * late or dropped frames do not add up to an error. Start must come first, since Started records
 * the rectangle that the frames measure from. Target, duration and curve are read anew on each
 * frame, so a change to them takes effect while the task runs.
 */
#include "ui/controls/animation/AKMoveTask.h"

#include "platform/Convert.h"
#include "ui/controls/animation/AKCore.h"
#include "ui/controls/animation/AKEasing.h"

#include <QWidget>

#include <cmath>

namespace {

// Int32 arithmetic wraps rather than overflowing.
qint32 difference(qint32 a, qint32 b)
{
    // For example, 2147483647 minus -1 gives -2147483648.
    return static_cast<qint32>(static_cast<quint32>(a) - static_cast<quint32>(b));
}

} // namespace

AKMoveTask::AKMoveTask(QWidget* item)
    : AKTask(NoIdentifier {})
{
    // Raises for a null item before its bounds are read.
    Item(item);
    NewRect = AKCore::AKBounds(item);
}

AKMoveTask::AKMoveTask(QWidget* item, const AKRect& newRect, double duration, qint32 easing)
    : AKTask(NoIdentifier {})
{
    Item(item);
    NewRect = newRect;
    Duration = duration;
    EasingMethod = easing;
}

AKRect AKMoveTask::GetCurrentRect() const
{
    if (auto* widget = qobject_cast<QWidget*>(Item()))
        return AKCore::AKBounds(widget);
    return {};
}

AKRect AKMoveTask::OriginalRect() const
{
    return pStartRect;
}

AKRect AKMoveTask::Delta() const
{
    const AKRect o = OriginalRect();
    return { difference(NewRect.Left, o.Left), difference(NewRect.Top, o.Top), difference(NewRect.Width, o.Width),
        difference(NewRect.Height, o.Height) };
}

void AKMoveTask::SetRectNow(const AKRect& rect)
{
    if (auto* widget = qobject_cast<QWidget*>(Item()))
        AKCore::AKBounds(widget, rect);
}

void AKMoveTask::Perform(bool isLast)
{
    if (isLast) {
        // Sets the target itself, not a curve value, so the item ends exactly on NewRect.
        SetRectNow(NewRect);
        return;
    }
    const AKRect o = OriginalRect();
    const AKRect delta = Delta();
    // A zero duration or a curve read past its end gives no number: that coordinate goes to its target.
    auto eased = [&](qint32 begin, qint32 change, qint32 target) {
        // RunTime and the change from seconds to microseconds put t and d in one unit. The clock
        // is read once per coordinate, so the four values belong to slightly different moments.
        const double value = AKEasing::getEaseValue(EasingMethod, RunTime(), begin, change, Duration * 1000000);
        return std::isfinite(value) ? Convert::DoubleToInt32(value) : target;
    };
    AKRect frame;
    frame.Top = eased(o.Top, delta.Top, NewRect.Top);
    frame.Left = eased(o.Left, delta.Left, NewRect.Left);
    frame.Width = eased(o.Width, delta.Width, NewRect.Width);
    frame.Height = eased(o.Height, delta.Height, NewRect.Height);
    SetRectNow(frame);
}

bool AKMoveTask::HasCompleted()
{
    const double limit = Duration * 1000000;
    // Written as a negated comparison so that a NaN duration counts as completed instead of
    // running forever.
    return !(RunTime() < limit);
}

void AKMoveTask::Started()
{
    // Read at the start, not at construction, so a chained task begins where the one before it
    // left the item.
    pStartRect = GetCurrentRect();
}
