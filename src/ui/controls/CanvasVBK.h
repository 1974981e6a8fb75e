#pragma once

#include "graphics/Graphics.h"
#include "graphics/PictureVBK.h"

#include <QWidget>

#include <utility>

// The base of every drawn control: a backdrop picture pair drawn centred under everything else, two flags that
// follow the mouse, and the framework's event protocol. Each event first does the base's work, then goes to a
// protected virtual (onPaint, onMouseDown ...) whose default raises the signal of the same name to the owner; a
// subclass that overrides one without calling the base's version has taken the event over.
//
// While a press is held the window system sends the grabbing control no enter or leave; the base makes them from
// the drag coordinates instead (and drops the leave the system sends after such a release), so a pressed look
// can follow the pointer out of the control and back.
class CanvasVBK : public QWidget
{
    Q_OBJECT

public:
    explicit CanvasVBK(QWidget* parent = nullptr);
    ~CanvasVBK() override;

    PictureVBKRef BackdropVBK() const { return m_backdrop; }
    // Always asks for a redraw, also for the pair already set.
    void BackdropVBK(PictureVBKRef pair);

    bool MouseIsWithin = false;
    bool MouseIsDown = false;
    // Kept for the framework's redraw requests; the backing store always composes what lies beneath.
    bool EraseBackground = true;

    // The framework's deferred (Invalidate) and immediate (Refresh) redraw of the whole control.
    void Invalidate(bool eraseBackground = true);
    void Refresh(bool eraseBackground = true);

    // Runs the control's Open once; the form or window calls it after building its controls, else the first show
    // does.
    void open();

    // The scale at which the control draws its picture pairs: 2 on a screen of more than one device pixel to a point
    // (fractional ratios included), else 1.
    int BackingScale() const;
    // The window that holds the control is the active window.
    bool IsActive() const;

    // The framework's key string of a key event: Enter 3, Return 13, Space 32, the arrows 28 to 31, Backspace 8,
    // Tab 9, otherwise the typed text.
    static QString KeyString(const QKeyEvent* event);

signals:
    void Paint(Graphics& g);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseDrag(int x, int y);
    void MouseEnter();
    void MouseExit();
    void MouseMove(int x, int y);
    void Deactivate();
    void Activate();
    void Open();
    void DoubleClick(int x, int y);

protected:
    // 0 <= x <= Width - 1 and 0 <= y <= Height - 1.
    bool CheckMouseWithin(int x, int y) const;

    // A drawn property's assignment: stores the value and asks for a deferred redraw.
    template <typename T, typename V> void setAndInvalidate(T& field, V&& value, bool eraseBackground)
    {
        field = std::forward<V>(value);
        Invalidate(eraseBackground);
    }
    template <typename T, typename V> void setAndInvalidate(T& field, V&& value)
    {
        setAndInvalidate(field, std::forward<V>(value), EraseBackground);
    }

    virtual void onPaint(Graphics& g) { emit Paint(g); }
    // The answer is the framework's and is not used: the base takes every press.
    virtual bool onMouseDown(int x, int y);
    virtual void onMouseUp(int x, int y) { emit MouseUp(x, y); }
    virtual void onMouseDrag(int x, int y) { emit MouseDrag(x, y); }
    virtual void onMouseEnter() { emit MouseEnter(); }
    virtual void onMouseExit() { emit MouseExit(); }
    virtual void onMouseMove(int x, int y) { emit MouseMove(x, y); }
    virtual void onDeactivate() { emit Deactivate(); }
    virtual void onActivate() { emit Activate(); }
    virtual void onOpen() { emit Open(); }
    // The window system's double click, after the press it stands for has run.
    virtual void onDoubleClick(int x, int y) { emit DoubleClick(x, y); }
    // True when the key was handled; otherwise it goes on to the window.
    virtual bool onKeyDown(const QString& key);

    // A drawn button, switch, slider or dial takes the keyboard focus when the desktop lets Tab reach buttons, and
    // shows a focus mark over its own drawing while it has the focus. Called from the control's Open.
    void acceptButtonFocus();
    // The keys that press a drawn button that has the focus: Enter, Return and Space.
    static bool IsPressKey(const QString& key);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void press(QMouseEvent* event);
    void enter();
    void exit();

    PictureVBKRef m_backdrop;
    bool m_opened = false;
    bool m_buttonFocus = false;
    bool m_pressHeld = false;
    // What the owner was last told: entered (true) or exited.
    bool m_pointerInside = false;
};
