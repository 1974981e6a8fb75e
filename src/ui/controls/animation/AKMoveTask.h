#pragma once

#include "ui/controls/animation/AKRect.h"
#include "ui/controls/animation/AKTask.h"

class QWidget;

// Moves and resizes a control (a child widget, in its parent's coordinates) or a window (a top-level widget, its
// client area) from where it is when the task starts to NewRect, every coordinate along one easing curve.
class AKMoveTask : public AKTask
{
public:
    // Target: the item's current bounds; duration 0, linear.
    explicit AKMoveTask(QWidget* item);
    AKMoveTask(QWidget* item, const AKRect& newRect, double duration, qint32 easing);

    double Duration = 0; // seconds
    qint32 EasingMethod = 0;
    AKRect NewRect;

    // The item's bounds; four zeros for an item that is not a widget.
    AKRect GetCurrentRect() const;
    // Where the item was when the task started.
    AKRect OriginalRect() const;
    // NewRect minus OriginalRect, field by field.
    AKRect Delta() const;
    void SetRectNow(const AKRect& rect);

    void Perform(bool isLast) override;
    bool HasCompleted() override;

protected:
    void Started() override;

private:
    AKRect pStartRect;
};
