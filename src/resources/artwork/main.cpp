// Draws the program's pictures at build time. Usage:
//   tarnwick_artwork <PictureList.txt> <pictures folder> <icon theme folder>
// Writes every file the list names (the 2x file twice the size of the 1x one, ".tiff" files as TIFF) and the
// application icon at the desktop's usual sizes as <icon theme folder>/<n>x<n>/apps/<id>.png. Fails when the list
// names a picture that has no artwork or a file cannot be written.
#include "Artwork.h"

#include "platform/codecs/TiffWriter.h"
#include "platform/Picture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

QImage render(const QSize& points, int scale, const std::function<void(QPainter&)>& draw)
{
    QImage image(points * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    p.end();
    return image;
}

// The TIFF writer makes its files for their owner alone, as outputs are made before they are put in place; a
// program's pictures are read by every account that runs it, as the installed copy's are.
bool readableByAll(const QString& path)
{
    return QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

bool save(const QImage& image, const QString& path)
{
    if (!path.endsWith(QLatin1String(".tiff")))
        return image.save(path, "PNG") && readableByAll(path);
    Codecs::TiffWriter writer;
    const PictureRef picture = Picture::FromImageWithAlpha(image.convertToFormat(QImage::Format_ARGB32));
    return writer.Create(path) && writer.WriteRGB(*picture) && writer.Close() && readableByAll(path);
}

bool writePicture(const QString& fileName, const QString& folder)
{
    const bool is2x = fileName.contains(QLatin1String("@2x."));
    const QString name = fileName.section('.', 0, 0).remove(QLatin1String("@2x"));
    const Artwork* artwork = FindArtwork(name);
    if (!artwork) {
        std::fprintf(stderr, "no artwork for %s\n", qPrintable(fileName));
        return false;
    }
    return save(render(artwork->size, is2x ? 2 : 1, artwork->draw), folder + '/' + fileName);
}

bool writeIcons(const QString& themeFolder)
{
    for (int size : { 16, 24, 32, 48, 64, 128, 256, 512 }) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeFolder).arg(size);
        QDir().mkpath(folder);
        const QImage icon = render(QSize(size, size), 1, [size](QPainter& p) { DrawAppIcon(p, size); });
        if (!save(icon, folder + QStringLiteral("/com.velbrooksw.Tarnwick.png")))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <PictureList.txt> <pictures folder> <icon theme folder>\n", argv[0]);
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        for (const QString& file : line.split(' ', Qt::SkipEmptyParts))
            if (!writePicture(file, folder)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
    }
    return writeIcons(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
