#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <sys/types.h>

namespace TestSupport {

// A weston compositor of the test's own, as a person's Wayland session has one: its desktop shell with a panel along
// the top (or none), in a runtime folder of its own (mode 0700) that goes with it. The headless backend draws into
// memory and has no seat; the X11 backend shows the output in a window of an X display and takes that display's keys
// and pointer as its seat's. Made with plain processes, so that a test's main can start one before its toolkit
// application exists. Every wait is bounded by the hang guard.
class Weston
{
public:
    struct Options
    {
        QSize output { 1024, 600 };
        int scale = 1;
        bool panel = true;
        // The X display whose window shows the output (the X11 backend, full screen there); empty: headless.
        QString x11Display;
    };

    // A window of a client as the compositor shows it: its title and where it lies on the output, its decoration
    // included.
    struct View
    {
        QString title;
        pid_t pid = 0;
        QRect place;
    };

    explicit Weston(const Options& options);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // Started, with its shell's background (and panel) on the output; else why not.
    bool Ready() const { return m_failure.isEmpty(); }
    const QString& Failure() const { return m_failure; }
    // Not started because no weston is on the PATH: the one failure a case may skip on.
    bool Missing() const { return m_missing; }
    // The socket's absolute path: a client's WAYLAND_DISPLAY.
    const QString& Socket() const { return m_socket; }

    // The clients' top-level windows, front first.
    QList<View> Toplevels() const;
    // The panel's place on the output; empty without one.
    QRect Panel() const;
    // The output as the compositor draws it; null when it cannot be read.
    QImage Screenshot() const;

private:
    QString sceneGraph() const;
    // Where the view whose label holds `label` lies on the output; empty while it has no picture, or none.
    QRect placeOf(const QString& label) const;
    QString stop();

    QString m_folder;
    QString m_socket;
    pid_t m_pid = -1;
    QString m_failure;
    bool m_missing = false;
};

} // namespace TestSupport
