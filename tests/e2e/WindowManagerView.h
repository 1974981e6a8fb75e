#pragma once

#include <QMap>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

// What the window manager and the X server say of a window, asked over a connection of the test's own, and the
// requests a manager's title bar sends for it.
class WindowManagerView
{
public:
    explicit WindowManagerView(const QString& display);
    ~WindowManagerView();
    WindowManagerView(const WindowManagerView&) = delete;
    WindowManagerView& operator=(const WindowManagerView&) = delete;

    QRect Screen();
    // The window the manager says is active.
    QString ActiveWindow();
    // The windows the manager manages, from the bottom of its stack to the top (_NET_CLIENT_LIST_STACKING).
    QStringList Stacking();
    QSize Size(const QString& window);
    // The window with the frame the manager put round it (_NET_FRAME_EXTENTS: left, right, top, bottom).
    QRect Framed(const QString& window);
    // Once the manager has framed and placed the window (it may show it first where the window asked to be), however
    // long a loaded machine makes that take, whether it lies within the screen, frame and all.
    ::testing::AssertionResult OnScreen(const QString& window);
    // Tells the window a frame, as a window manager does when it frames the window anew.
    void SetFrame(const QString& window, const QMargins& frame);
    void Move(const QString& window, int x, int y);
    // The maximise button.
    void Maximise(const QString& window);
    // From now on, the requests of programs (not of pagers or tools such as xdotool) that the manager activate a
    // window (_NET_ACTIVE_WINDOW) are counted.
    void CountActivationRequests();
    // How many such requests for the window were sent since counting began and have reached the server.
    int ActivationRequests(const QString& window);

private:
    xcb_screen_t* screen();
    xcb_atom_t atom(const char* name);

    xcb_connection_t* m_connection;
    QMap<xcb_window_t, int> m_activationRequests;
};
