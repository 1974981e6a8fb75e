#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

// The program's connection to the X server, for the little the toolkit does not tell or do; none elsewhere (the
// offscreen platform, Wayland). Main thread.
namespace X11Connection {

// Null without an X server.
xcb_connection_t* Get();
// The atom of `name` on the server, XCB_ATOM_NONE when it cannot say.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// A native event the toolkit hands a native event filter, as the X event of `type` it is; null when it is another.
template <typename Event> const Event* EventOf(const QByteArray& eventType, void* message, uint8_t type)
{
    if (eventType != "xcb_generic_event_t"
        || (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) != type)
        return nullptr;
    return static_cast<const Event*>(message);
}

} // namespace X11Connection
