#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A virtual X display with a window manager, and what a person does on it: looking for a window by its title,
// clicking into it, typing. Every wait is on a condition (a window appears or goes, a picture changes), bounded only
// by a generous guard against a hang.
class Desktop
{
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool Ready() const { return !m_display.isEmpty(); }
    const QString& Display() const { return m_display; }

    // The first visible window whose title matches the regular expression, once one is there ("" after the guard).
    QString WaitWindow(const QString& title);
    // Whether a visible window matches the title now.
    bool HasWindow(const QString& title);
    // Waits until no visible window matches the title.
    bool WaitNoWindow(const QString& title);
    bool IsVisible(const QString& window);

    // Clicks at a point of the window (its own coordinates) until `done` holds: a click that the program did not
    // take yet (it was busy) is given again.
    bool ClickUntil(const QString& window, int x, int y, const std::function<bool()>& done);
    // One click that must change what the window shows (a check box, a page of an assistant).
    bool ClickChanging(const QString& window, int x, int y);
    // The same with keys pressed into the active window.
    bool KeyChanging(const QString& window, const QString& keys);
    // Moves the keyboard focus with the keys until the focus ring shows inside `area` of the window (its own
    // coordinates). One key at a time, each given time to be drawn: a ring passed unseen comes round again.
    bool FocusInto(const QString& window, const QRect& area, const QString& keys = QStringLiteral("Tab"));
    // Waits until `area` of the window shows the same picture at several looks in a row (an animation has stopped).
    bool WaitStill(const QString& window, const QRect& area);
    // Asks the window to close as a window manager does (WM_DELETE_WINDOW), whatever buttons it asked the manager for.
    void Close(const QString& window);
    void Minimise(const QString& window);
    // Takes the pointer off every window, so that no control is lit up by it.
    void ParkPointer();
    void Activate(const QString& window);
    void Type(const QString& text);
    void Key(const QString& keys);
    // Presses the keys until `done` holds (a first Return may only close a completion list).
    bool KeyUntil(const QString& keys, const std::function<bool()>& done);

    // The display's clipboard as another program reads it; empty while nobody holds it.
    QString Clipboard() const;

    QImage Shot(const QString& window);
    // Saves a picture of the whole screen beside the test's output, for a look when a step fails.
    void SaveScreen(const QString& path);

    // Waits for a condition the test cannot be told of (a file written by the program), polling.
    static bool WaitFor(const std::function<bool()>& condition, int guardMs = 120000);

private:
    QString xdo(const QStringList& args, int guardMs = 120000, bool* ok = nullptr);
    // The program's visible windows whose title matches, compared here: a title set only as the desktop's UTF-8 name
    // (the progress sheet's) escapes xdotool's own name search.
    QStringList visibleMatching(const QString& title);
    void click(const QString& window, int x, int y);
    // The window's picture (or the part of it in `area`) once two looks in a row agree.
    QImage settledShot(const QString& window, const QRect& area);
    // Does `act` until the window's picture is no longer the one it settled on before, or the window goes.
    bool changing(const QString& window, const std::function<void()>& act);

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_display;
    QString m_folder;
};
