#pragma once

#include <QWidget>

// The base of the panes embedded in windows. It opens with its window (the first time it is shown, or when the
// host calls OpenVBK), follows the window's active state and redraws its drawn controls at each change, and
// offers each event to its subclass again through the protected hooks below.
class ContainerVBK : public QWidget
{
    Q_OBJECT

public:
    explicit ContainerVBK(QWidget* parent = nullptr);

    bool isActive = false;

    // Opening: the control checks, Open, then the pane is active (Activate and a redraw follow at once).
    void OpenVBK();
    void ResetUndo();
    // Marks the pane's drawn controls for repainting.
    void ActivateDeactivate();
    // Sets the flag only: no redraw, no event.
    void PerformActivation() { isActive = true; }

protected:
    virtual void Open() { }
    virtual void Activate() { }
    virtual void Deactivate() { }
    virtual void Resized() { }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_opened = false;
};
