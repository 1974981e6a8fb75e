#pragma once

// A text control with an undo history of its own, as the undo reset of a window or pane reaches it. The controls
// belong to the layer above the window library, which knows them only through this interface.
class UndoAwareControl
{
public:
    virtual ~UndoAwareControl() = default;
    // The history goes back to one snapshot, the current text.
    virtual void ResetHistory() = 0;
    // Records a change of the text since the last one detected and tells the owner. Only a control that detects
    // changes by checking (the combo box) does anything here; the reset calls it after ResetHistory.
    virtual void ForceCheckTextChanged() { }
};
