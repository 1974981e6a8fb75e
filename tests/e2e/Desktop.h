#pragma once

#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

struct xcb_connection_t;

// The fonts of a session: a fontconfig file that puts one font first for sans-serif, the desktop's default font, the
// program's and the window manager's, whatever this machine's default is. The sessions run on Noto Sans, the
// default of Fedora and KDE Plasma and a font other than Debian's own, so that a layout measured with one font
// fails here; a case may give the program DejaVu Sans, Debian's default, instead.
struct SessionFont
{
    QString family;
    QString config;
};
inline const SessionFont kNotoSans { QStringLiteral("Noto Sans"),
    QStringLiteral(TARNWICK_TEST_DATA "/fontconfig/noto-sans.conf") };
inline const SessionFont kDejaVuSans { QStringLiteral("DejaVu Sans"),
    QStringLiteral(TARNWICK_TEST_DATA "/fontconfig/dejavu-sans.conf") };
inline const SessionFont& kSessionFont = kNotoSans;
// Named by its family in a case's name.
inline void PrintTo(const SessionFont& font, std::ostream* out)
{
    *out << font.family.toStdString();
}
// The family that sans-serif is with the font's fontconfig file on this machine: another where it is not installed.
QString SansSerifFamily(const SessionFont& font);

// A virtual X display with a window manager, and what a person does on it: looking for a window by its title,
// clicking into it, typing. Each key and click is sent once, and the caller waits on its effect (a window appears or
// goes, a picture changes, a file is there): a key or click the program drops fails the case instead of being given
// again, and no second press can land in the window that follows. Every wait is bounded only by a generous guard
// against a hang.
class Desktop
{
public:
    // A screen of that many pixels.
    explicit Desktop(QSize screen = QSize(1280, 900));
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool Ready() const { return !m_display.isEmpty(); }
    const QString& Display() const { return m_display; }

    // The first visible window whose title matches the regular expression, once one is there ("" after the guard).
    [[nodiscard]] QString WaitWindow(const QString& title);
    // The first visible window whose title matches now ("" when none does), every one, and whether there is one.
    QString Window(const QString& title);
    QStringList Windows(const QString& title) { return visibleMatching(title); }
    bool HasWindow(const QString& title);
    // Waits until no visible window matches the title.
    [[nodiscard]] bool WaitNoWindow(const QString& title);
    bool IsVisible(const QString& window);

    // One click at a point of the window (its own coordinates), the window activated and the pointer there first.
    void Click(const QString& window, int x, int y);
    // The same without activating the window first: a window behind a modal one, which cannot be activated.
    void ClickBehind(const QString& window, int x, int y);
    // One click that must change what the window shows (a check box, a page of an assistant): whether it did, or the
    // window went, before the guard.
    [[nodiscard]] bool ClickChanging(const QString& window, int x, int y);
    // The same with keys pressed once into the window, activated first.
    [[nodiscard]] bool KeyChanging(const QString& window, const QString& keys);
    // Moves the keyboard focus with the keys until the focus ring shows inside `area` of the window (its own
    // coordinates): each key pressed once, the next only after the window has drawn the one before.
    [[nodiscard]] bool FocusInto(const QString& window, const QRect& area, const QString& keys = QStringLiteral("Tab"));
    // Whether the focus ring shows inside `area` of the window (its own coordinates) once its picture has settled.
    [[nodiscard]] bool ShowsFocus(const QString& window, const QRect& area);
    // Waits until `area` of the window shows the same picture at several looks in a row (an animation has stopped).
    [[nodiscard]] bool WaitStill(const QString& window, const QRect& area);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW), whatever buttons it asked the manager for.
    void Close(const QString& window);
    void Minimise(const QString& window);
    // Takes the pointer off every window, so that no control is lit up by it.
    void ParkPointer();
    void Activate(const QString& window);
    void Type(const QString& text);
    void Key(const QString& keys);

    // The display's clipboard as another program reads it; empty while nobody holds it.
    QString Clipboard() const;

    // Puts the pointer at the point of the window ("root": the screen) and waits until it is there.
    void MovePointer(const QString& window, int x, int y);

    // The window's picture as the screen shows it ("root": the whole screen); null when it cannot be read.
    QImage Shot(const QString& window);
    // The window's size in pixels, its frame left out; empty when it is gone.
    QSize Size(const QString& window);
    // The middle of the first place where the window shows `picture` (a picture of the program's, drawn pixel for
    // pixel), its every opaque pixel as it is, looking row by row from the top; null when it shows it nowhere.
    QPoint Find(const QString& window, const QImage& picture);
    // Saves a picture of the whole screen beside the test's output, for a look when a step fails.
    void SaveScreen(const QString& path);

    // Waits for a condition the test cannot be told of (a file written by the program), polling.
    [[nodiscard]] static bool WaitFor(const std::function<bool()>& condition, int guardMs = TestSupport::kHangGuardMs);

private:
    QString xdo(const QStringList& args, int guardMs = TestSupport::kHangGuardMs, bool* ok = nullptr);
    // A click or keys sent once: a case whose input never left fails saying so, not as if the program dropped it.
    void sendOnce(const QStringList& args);
    // The program's visible windows whose title matches, compared here: a title set only as the desktop's UTF-8 name
    // (the progress sheet's) escapes xdotool's own name search.
    QStringList visibleMatching(const QString& title);
    uint32_t rootWindow() const;
    // The X window of a window's name here: its number, or "root" for the screen.
    uint32_t windowId(const QString& window) const;
    // The window's picture once two looks in a row agree, the first of them `last` when given.
    QImage settledShot(const QString& window, QImage last = {});
    // Does `act` once and waits until the window's picture is no longer the one it settled on before, or it goes.
    bool changing(const QString& window, const std::function<void()>& act);

    QSize m_screen;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_display;
    QString m_folder;
    // The test's own connection to the display: pictures of windows, where the pointer is, a window manager's close.
    xcb_connection_t* m_connection = nullptr;
};
