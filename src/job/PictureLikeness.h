#pragma once

#include <QByteArray>
#include <QString>

// Whether a file that could not be imported still looks like a picture, by its name's extension or by the signature
// its first bytes carry. Such a file is told to the person (a damaged photo, one too large for the intake), while a
// file that plainly is none (notes, a program) is left out without a word.
namespace PictureLikeness {

// The extensions of the formats the importers read and of the other common picture and camera raw formats.
bool ByName(const QString& path);
// A picture format's signature at the start of the file.
bool ByContent(const QByteArray& head);
// Either of the two. The first bytes are read only from a regular file, and never wait.
bool LooksLikePicture(const QString& path);

} // namespace PictureLikeness
