#include "platform/WindowFrameExtents.h"

#include "platform/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace WindowFrameExtents {

namespace {

// The application's watch of the frames told on its X connection: the connection's atom for the property, and the
// property notices of the windows watched (the window manager sets the property on the window itself). The
// application keeps it, as a child, so a later application on another connection makes its own.
class ExtentsWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    struct Watch
    {
        QPointer<QWindow> window;
        QPointer<QObject> context;
        std::function<void()> changed;
    };

    // The application's watch for its connection, made at the first ask.
    static ExtentsWatch& Of(QGuiApplication& app, xcb_connection_t* connection)
    {
        for (QObject* child : app.children())
            if (auto* watch = dynamic_cast<ExtentsWatch*>(child); watch && watch->m_connection == connection)
                return *watch;
        return *new ExtentsWatch(app, connection);
    }

    xcb_atom_t Atom() const { return m_atom; }
    void Add(Watch watch) { m_watches.push_back(std::move(watch)); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* notice
            = X11Connection::EventOf<xcb_property_notify_event_t>(eventType, message, XCB_PROPERTY_NOTIFY);
        if (!notice || notice->atom != m_atom)
            return false;
        std::erase_if(m_watches, [](const Watch& watch) { return !watch.window || !watch.context; });
        for (const Watch& watch : m_watches)
            if (watch.window->handle() && watch.window->winId() == notice->window)
                QMetaObject::invokeMethod(watch.context, watch.changed, Qt::QueuedConnection);
        return false;
    }

private:
    ExtentsWatch(QGuiApplication& app, xcb_connection_t* connection)
        : QObject(&app)
        , m_connection(connection)
        , m_atom(X11Connection::Atom(connection, "_NET_FRAME_EXTENTS"))
    {
        // Taken out again by the filter's own destructor.
        app.installNativeEventFilter(this);
    }

    xcb_connection_t* const m_connection;
    const xcb_atom_t m_atom;
    std::vector<Watch> m_watches;
};

} // namespace

std::optional<QMargins> Of(QWindow* window)
{
    xcb_connection_t* connection = X11Connection::Get();
    if (!connection || !window || !window->handle())
        return std::nullopt;
    const xcb_atom_t atom = ExtentsWatch::Of(*qGuiApp, connection).Atom();
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, xcb_window_t(window->winId()), atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 4 * int(sizeof(quint32)))
        return std::nullopt;
    // Left, right, top, bottom, in the screen's pixels.
    const auto* sides = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const qreal ratio = window->devicePixelRatio();
    const auto points = [ratio](quint32 pixels) { return int(std::ceil(qreal(pixels) / ratio)); };
    return QMargins(points(sides[0]), points(sides[2]), points(sides[1]), points(sides[3]));
}

void WhenChanged(QWindow* window, QObject* context, std::function<void()> changed)
{
    xcb_connection_t* connection = X11Connection::Get();
    if (!connection || !window || !context)
        return;
    ExtentsWatch& watch = ExtentsWatch::Of(*qGuiApp, connection);
    if (watch.Atom() != XCB_ATOM_NONE)
        watch.Add({ window, context, std::move(changed) });
}

} // namespace WindowFrameExtents
