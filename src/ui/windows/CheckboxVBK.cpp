#include "ui/windows/CheckboxVBK.h"

CheckboxVBK::CheckboxVBK(QWidget* parent)
    : CheckboxVBK(QString(), parent)
{
}

CheckboxVBK::CheckboxVBK(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
    // Every change of the base box's state is reported here, from a click or from code that bypasses assign.
    connect(this, &QCheckBox::stateChanged, this, [this] {
        if (!ActionPaused)
            emit Action();
    });
}

CheckboxVBK::CheckedStates CheckboxVBK::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return Checked;
    case Qt::PartiallyChecked:
        return Indeterminate;
    default:
        return Unchecked;
    }
}

void CheckboxVBK::SetValue(bool value)
{
    assign(value ? Checked : Unchecked);
}

void CheckboxVBK::SetState(CheckedStates state)
{
    assign(state);
}

void CheckboxVBK::SetIndeterminate()
{
    assign(Indeterminate);
}

// The owner hears the assignment once, after the state is in place, even when it did not change. Assignments made
// from inside the owner's handler nest, so the flag is restored rather than cleared.
void CheckboxVBK::assign(CheckedStates state)
{
    const bool wasPaused = ActionPaused;
    ActionPaused = true;
    if (state == Indeterminate)
        setTristate(true);
    setCheckState(state == Checked ? Qt::Checked : state == Indeterminate ? Qt::PartiallyChecked : Qt::Unchecked);
    emit Action();
    ActionPaused = wasPaused;
}

// The toolkit would cycle through the third state once tristate is on; a click only ever checks or unchecks.
void CheckboxVBK::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
