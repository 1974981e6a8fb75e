#pragma once

#include <QCheckBox>

// A check box whose owner hears exactly one Action per change: one per user click and one per assignment from
// code (SetValue, SetState, SetIndeterminate), whether or not the state changed. A click goes from unchecked or
// indeterminate to checked, and from checked to unchecked.
class CheckboxVBK : public QCheckBox
{
    Q_OBJECT

public:
    enum CheckedStates { Unchecked = 0, Checked = 1, Indeterminate = 2 };

    explicit CheckboxVBK(QWidget* parent = nullptr);
    explicit CheckboxVBK(const QString& caption, QWidget* parent = nullptr);

    // True only when checked; indeterminate reads as false.
    bool Value() const { return State() == Checked; }
    void SetValue(bool value);
    CheckedStates State() const;
    void SetState(CheckedStates state);
    void SetIndeterminate();

signals:
    void Action();

protected:
    void nextCheckState() override;

private:
    void assign(CheckedStates state);

    bool ActionPaused = false; // swallows the base box's report of a change made by assign
};
