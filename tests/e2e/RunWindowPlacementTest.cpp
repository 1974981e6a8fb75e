// Where the run's windows open under a window manager: the first error log wholly on the screen, the name question
// over the main window that asked it, wherever that window is.
#include "ProgramEndToEnd.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace E2E;

namespace {

// Where a window lies on the screen with its frame, as the X server and the window manager tell a connection of the
// test's own.
class ScreenPlaces
{
public:
    explicit ScreenPlaces(const QString& display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
    }
    ~ScreenPlaces() { xcb_disconnect(m_connection); }
    ScreenPlaces(const ScreenPlaces&) = delete;
    ScreenPlaces& operator=(const ScreenPlaces&) = delete;

    QRect Screen() { return { 0, 0, screen()->width_in_pixels, screen()->height_in_pixels }; }

    // The window with the frame the manager put round it (_NET_FRAME_EXTENTS: left, right, top, bottom).
    QRect Framed(const QString& window)
    {
        const xcb_window_t id = window.toUInt();
        xcb_get_geometry_reply_t* size
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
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
            area.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        }
        std::free(extents);
        return area;
    }

    void Move(const QString& window, int x, int y)
    {
        const uint32_t place[] = { uint32_t(x), uint32_t(y) };
        xcb_configure_window(m_connection, window.toUInt(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        xcb_flush(m_connection);
    }

private:
    xcb_screen_t* screen() { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data; }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection;
};

} // namespace

TEST_F(ProgramEndToEnd, TheRunsWindowsOpenOnTheScreenOverTheirMainWindow)
{
    const QString photo = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString gone = MakePhoto(QStringLiteral("gone.jpg"), Qt::darkRed);
    const QString main = StartFirstTime({ photo, gone });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, kBusyWheel)) << "the photos are never added";
    QFile::remove(gone);
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ScreenPlaces places(desk().Display());

    // The first error log of the session.
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString log = desk().WaitWindow(kErrorLog);
    ASSERT_FALSE(log.isEmpty()) << "no error log";
    EXPECT_TRUE(places.Screen().contains(places.Framed(log)))
        << "the error log lies off the screen: " << places.Framed(log).bottom() << " below its top";
    desk().Close(log);
    ASSERT_TRUE(desk().WaitNoWindow(kErrorLog));

    // The main window taken towards the screen's top left corner: the question about the output written opens over
    // it, not in the middle of the screen.
    const QRect where = places.Framed(main);
    places.Move(main, 40, 40);
    ASSERT_TRUE(Desktop::WaitFor([&] { return places.Framed(main) != where; })) << "the main window does not move";
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    const QPoint offCentre = places.Framed(question).center() - places.Framed(main).center();
    EXPECT_LE(offCentre.manhattanLength(), 4)
        << "the question is not over its window: " << offCentre.x() << ", " << offCentre.y() << " off its centre";
    desk().Activate(question);
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion));
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    Quit(main);
}
