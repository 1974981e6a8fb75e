#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Places controls by window coordinates at the design size and keeps them in place when their container changes
// size: a locked edge keeps its distance to the same edge of the container; both locks of an axis stretch the
// control along it, one moves it with that edge.
class ControlLocks : public QObject
{
public:
    enum Lock : int { L = 1, T = 2, R = 4, B = 8 };

    explicit ControlLocks(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // A container that holds placed controls: its top-left corner in window coordinates and its size at the
    // window's design size. Its controls follow each of its resizes from then on.
    void AddContainer(QWidget* container, QPoint windowOrigin, QSize designSize);
    // Puts the control, already a child of a registered container that still has its design size, at the window
    // rectangle; locks are Lock flags.
    void Place(QWidget* control, const QRect& windowRect, int locks);

    // Where a control with these locks goes inside a container grown by (dx, dy) from its design size.
    static QRect Follow(const QRect& designRect, int locks, int dx, int dy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Container
    {
        QPoint origin;
        QSize designSize;
    };
    struct Placed
    {
        QWidget* container = nullptr;
        QRect designRect; // in the container's coordinates
        int locks = 0;
    };

    void follow(QWidget* container);

    QHash<QWidget*, Container> m_containers;
    QList<std::pair<QWidget*, Placed>> m_placed;
};
