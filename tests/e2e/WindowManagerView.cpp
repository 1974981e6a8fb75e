/*
 * Asks the X server about windows, and sends it requests, over one connection that the object
 * opens and closes itself. Window ids travel as decimal strings, so what ActiveWindow and Stacking
 * return can be handed straight to Size, Framed or Move. A query waits for its reply, copies the
 * values out and frees it; a missing reply gives an empty result. Requests that change something
 * have no such wait and are flushed instead. CountActivationRequests has to run before
 * ActivationRequests, because it selects the events that the latter tallies.
 */
#include "WindowManagerView.h"

#include "Desktop.h"

#include <cstdlib>
#include <cstring>

WindowManagerView::WindowManagerView(const QString& display)
    : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
{
}

WindowManagerView::~WindowManagerView()
{
    xcb_disconnect(m_connection);
}

xcb_screen_t* WindowManagerView::screen()
{
    // The iterator starts at the first screen, so a display with several is seen through that one.
    // The data belongs to the connection and must not be freed.
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
}

xcb_atom_t WindowManagerView::atom(const char* name)
{
    // The 0 lets the server create a name it does not know yet, so a failed request is what leads
    // to XCB_ATOM_NONE. Each call costs a round trip.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

QRect WindowManagerView::Screen()
{
    return { 0, 0, screen()->width_in_pixels, screen()->height_in_pixels };
}

QString WindowManagerView::ActiveWindow()
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, screen()->root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    QString window;
    // The length is in bytes: 4 is exactly one window id. A property that is not set has length 0
    // and leaves the string empty.
    if (reply && xcb_get_property_value_length(reply) == 4)
        window = QString::number(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return window;
}

QStringList WindowManagerView::Stacking()
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection,
        xcb_get_property(
            m_connection, 0, screen()->root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1 << 16),
        nullptr);
    QStringList windows;
    if (reply) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        // Bytes again, so 12 bytes are three ids.
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            windows << QString::number(ids[i]);
    }
    std::free(reply);
    return windows;
}

QSize WindowManagerView::Size(const QString& window)
{
    xcb_get_geometry_reply_t* reply
        = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window.toUInt()), nullptr);
    // The size is that of the window without the manager's frame. For a window that no longer
    // exists the reply is null and the size is the invalid QSize().
    const QSize size = reply ? QSize(reply->width, reply->height) : QSize();
    std::free(reply);
    return size;
}

::testing::AssertionResult WindowManagerView::OnScreen(const QString& window)
{
    const QRect screen = Screen();
    QRect framed;
    // Each try stores the rectangle it tested in framed, so the failure message reports the last
    // one measured. A null rectangle, from a window that did not answer, is never contained in the
    // screen.
    if (Desktop::WaitFor([&] { return screen.contains(framed = Framed(window)); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window's frame " << framed.x() << "," << framed.y() << " "
                                         << framed.width() << "x" << framed.height() << " is not within the screen "
                                         << screen.width() << "x" << screen.height();
}

QRect WindowManagerView::Framed(const QString& window)
{
    const xcb_window_t id = window.toUInt();
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
    // The geometry's own x and y are relative to the parent, which may be the manager's frame, so
    // the window's corner is translated to root coordinates instead.
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, screen()->root, 0, 0), nullptr);
    QRect area;
    if (size && place)
        area = QRect(place->dst_x, place->dst_y, size->width, size->height);
    std::free(size);
    std::free(place);
    xcb_get_property_reply_t* extents = xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, id, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (extents && xcb_get_property_value_length(extents) == 16) {
        const auto* e = static_cast<const quint32*>(xcb_get_property_value(extents));
        // The property's order is left, right, top, bottom, while adjust takes left, top, right,
        // bottom. Extents 5, 5, 30, 5 round an 800 x 600 window at 100,100 give 810 x 635 at
        // 95,70.
        area.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    }
    std::free(extents);
    return area;
}

void WindowManagerView::SetFrame(const QString& window, const QMargins& frame)
{
    const quint32 sides[]
        = { quint32(frame.left()), quint32(frame.right()), quint32(frame.top()), quint32(frame.bottom()) };
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window.toUInt(), atom("_NET_FRAME_EXTENTS"),
        XCB_ATOM_CARDINAL, 32, 4, sides);
    // xcb buffers requests; without the flush this one could stay in the client until a later call
    // sends it.
    xcb_flush(m_connection);
}

void WindowManagerView::Move(const QString& window, int x, int y)
{
    // The values must follow the order of the mask bits, x before y. A negative coordinate keeps
    // its bits in the cast and is read as signed by the server.
    const uint32_t place[] = { uint32_t(x), uint32_t(y) };
    xcb_configure_window(m_connection, window.toUInt(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(m_connection);
}

void WindowManagerView::Maximise(const QString& window)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.toUInt();
    event.type = atom("_NET_WM_STATE");
    event.data.data32[0] = 1; // add
    event.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    event.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    event.data.data32[3] = 1; // from an application
    // The message goes to the root window with the substructure masks, which is where a window
    // manager listens, and not to the window itself.
    xcb_send_event(m_connection, 0, screen()->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

// A request sent to the root window for the manager reaches every client that asked the root window for the events of
// its mask (structure changes): the test sees each one the manager gets.
void WindowManagerView::CountActivationRequests()
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screen()->root, XCB_CW_EVENT_MASK, &mask);
    // Waiting for a reply means the new mask is in force and earlier events have arrived, so the
    // loop below can discard them before counting starts from zero.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        std::free(event);
    m_activationRequests.clear();
}

int WindowManagerView::ActivationRequests(const QString& window)
{
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
    // A round trip, so that whatever reached the server before it has been passed on to this connection.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit marks an event sent by another client with SendEvent, as these requests are,
        // so it is masked off before the type is compared.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == active && message->data.data32[0] == 1) // 1: from an application
                ++m_activationRequests[message->window];
        }
        std::free(event);
    }
    // Counts add up over successive calls, since the map is cleared only by
    // CountActivationRequests. A window without requests gives 0.
    return m_activationRequests.value(window.toUInt());
}
