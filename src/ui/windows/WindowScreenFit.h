#pragma once

#include "foundation/WindowDimensionsVBK.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

#include <optional>

class Graphics;
class QScreen;

// A window's behaviour on the screen. Keeps the window within the free area of the screen it opens on, its frame
// included. Where the screen has room for the window's minimum size nothing changes. Where it has not, the window's
// limits become the room: its content shrinks as far as the window's layout allows (SetShrinkable) and below that
// moves into a scroll area that fills the window under its bars, keeping the size and places the window's code gave
// it, so that every control can be scrolled to. The window's own code sets its limits and size as ever; the fit takes
// a change of them as a new wish. It also asks the window system again for a place or size the program gave that a
// late answer of the window system undid. Where the program cannot place windows (Wayland) the free area is not known:
// the room is what the output surely leaves; a window that may not fit there opens maximized and takes the bounds the
// compositor gives, where it can grow to them, and no place is asked for. A window that cannot grow is never left
// maximized.
class WindowScreenFit : public QObject
{
public:
    // What the fit needs of its window beyond what every widget offers.
    class WindowSide
    {
    public:
        // The height the shown bars take above the content.
        virtual int BarsHeight() const = 0;
        // A bar above the content, or a toolbar object: it stays the window's own when the content scrolls.
        virtual bool IsBar(const QWidget* child) const = 0;
        // The window's drawing behind its controls, which the scrolled content draws in its place.
        virtual void PaintContent(Graphics& g) = 0;
        // The content changed size, also where the window kept its own.
        virtual void ContentResized() = 0;
        // The frame as the window manager tells it; nullopt where nobody tells.
        virtual std::optional<QMargins> ToldFrame() const = 0;

    protected:
        ~WindowSide() = default;
    };

    WindowScreenFit(QWidget& window, WindowSide& side);
    ~WindowScreenFit() override;

    // The scroll area's name, so that the window library can tell it from the window's controls.
    static const char* const kHostName;

    // How far below its minimum size the window's layout still works.
    void SetShrinkable(QSize give) { m_give = give.expandedTo(QSize(0, 0)); }

    // Fits the window to the room of `screen` (by default the screen that shows it, or will show it). With
    // bringSizeIn, also a size beyond the room whose minimum allows it is brought within the room; else only a
    // minimum beyond the room, or a change of the window's limits while the fit holds them, is acted on. Asked while
    // the window is told a move or resize, it fits once the window holds all it was told.
    void Fit(QScreen* screen = nullptr, bool bringSizeIn = true);
    // The window's frame is measured again (the window moved, or was framed or exposed): a frame other than the one
    // the window was fitted with fits it again.
    void RemeasureFrame();
    // The window is about to show: it is fitted to its screen, and from its first showing on, a change of its screen,
    // or of that screen's free area, fits it again, and so does each frame the window manager tells the window, or,
    // from one that tells none, the frame seen once the window is exposed.
    void Showing();
    // The window moved or was resized, told so by the window system or by the program's own change. A change of the
    // program's that the window system undid is asked again; the scope returned marks the time the window handles
    // what it was told, during which the changes it makes are not asked again.
    [[nodiscard]] QScopedValueRollback<bool> GeometryChanged(bool told);
    // The bars above the content changed height by delta; true when the fit holds the limits and took the change.
    bool BarsChanged(int delta);
    // Places the scroll area under the bars and sizes the content within it; nothing without one.
    void Layout();
    // A window the program placed (or the fit changed) is moved as little as it takes to lie, frame and all, on the
    // free area of its screen.
    void KeepOnScreen(QScreen* screen = nullptr);
    // A placement saved on a larger screen, or on a screen gone since, is brought within the free area of the screen it
    // lands on: the window's limits become that screen's first, then the saved size and place keep within them.
    void FitPlacement(WindowDimensionsVBK& dims);

    // The content lies in a scroll area.
    bool Scrolls() const { return m_content != nullptr; }
    // The scrolled content that holds the window's controls; nullptr while they are the window's own.
    QWidget* Content() const { return m_content; }
    // Where the window's content lies, in the coordinates of the widget that holds its controls.
    QRect ContentRect() const;
    // Scrolls the control into view (WindowFit::Reveal). The fit does so for the control that has the focus, at every
    // change of the focus and of the view.
    void Reveal(QWidget* control) const;
    // The room of the screen for the window: its free area less the window's frame.
    QRect Room(QScreen* screen) const;
    // The frame the window manager puts round the window: as the window manager tells it, else as the toolkit sees it
    // once the window has one, else the last one seen.
    QMargins Frame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Measured
    {
        QMargins frame;
        bool own = false; // told or seen, not the guess
    };
    Measured measure() const;
    QMargins frameToFit(const Measured& now) const;
    void watchScreen();
    QScreen* screenOf() const;
    void installHost();
    QSize smallest() const;
    void askGeometryMade();
    void fitOnceTold(QScreen* screen, bool bringSizeIn);
    bool boundsGiven() const;
    void fitBoundsGiven();
    void takeWishes();
    bool canGrow(const QScreen& screen);
    void openWithinBounds();
    enum class StateChange {
        Asked, // by the program
        Told, // by the compositor
    };
    void waylandStateChanged(StateChange change, Qt::WindowStates states);
    void releaseLimits();
    void stateChanged();

    QWidget& m_window;
    WindowSide& m_side;
    QSize m_give { 0, 0 };
    // The limits the window's code asked for, while the fit holds others (m_fitted).
    QSize m_wantedMinimum;
    QSize m_wantedMaximum;
    QSize m_appliedMinimum;
    QSize m_appliedMaximum;
    bool m_fitted = false;
    bool m_busy = false;
    // The frame the window was last fitted with, and whether it was the window's own.
    QMargins m_frameUsed;
    bool m_frameUsedOwn = false;
    QPointer<QScrollArea> m_host;
    QPointer<QWidget> m_content;
    bool m_watching = false;
    QMetaObject::Connection m_freeArea;
    // Where the program cannot place windows, who gives the window its size: its own limits (Normal), or the
    // compositor, whose answer to the program's maximize is still to come (MaximizeAsked), or which holds the window
    // maximized or full screen until it tells another state (Maximized: as it told last, or as the program asked before
    // it took its ask back).
    enum class WaylandState {
        Normal,
        MaximizeAsked,
        Maximized,
    };
    WaylandState m_waylandState = WaylandState::Normal;
    // The state the window system told last, until the toolkit has announced it.
    std::optional<Qt::WindowState> m_toldUnannounced;
    // A move or resize from the window system is being handled.
    bool m_toldGeometry = false;
    // The fit asked for while the window was told a change, which waits until the window holds all of it.
    struct AfterTelling
    {
        bool pending = false;
        bool bringSizeIn = false;
        QPointer<QScreen> screen;
    };
    AfterTelling m_afterTelling;
};
