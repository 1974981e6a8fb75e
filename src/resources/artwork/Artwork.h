#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// One picture of the program's artwork: its size in points and how to draw it. The painter is already scaled, so
// a drawing works in points and comes out sharp at 2x.
struct Artwork
{
    QString name;
    QSize size;
    std::function<void(QPainter&)> draw;
};

// The artwork named name (the file name without "@2x" and extension), or nullptr.
const Artwork* FindArtwork(const QString& name);
// The application icon at size x size pixels, for the desktop's icon folders.
void DrawAppIcon(QPainter& p, double size);
