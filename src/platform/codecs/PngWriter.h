#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>

#include "platform/codecs/WriterFile.h"

class Picture;

namespace Codecs {

class WritableImage;
struct PngWriteState;

// A PNG encoder driven step by step, in the order OpenWriteDestination, SetRGBPicture, SetHeader, SetGamma,
// SetICCProfile (optional), WriteInfo, WriteRows, WriteEnd. Each step's result carries the library's reason of a
// failure, or the system's when the file it writes could not be written; after a failure only the destructor may
// follow. The steps are virtual so that a test can make any one of them fail.
class PngWriter
{
public:
    PngWriter();
    virtual ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Creates or truncates the file; it is closed by WriteEnd (complete) or closed and removed by the destructor
    // (incomplete).
    virtual WriteResult OpenWriteDestination(const QString& path);
    // Writes into a stream that the caller owns and closes.
    WriteResult OpenWriteStream(FILE* stream);
    // The colour of the picture, with its mask as the alpha channel when it has one (unless told to drop it).
    // The picture must stay alive until WriteRows has returned.
    virtual WriteResult SetRGBPicture(const Picture& picture, bool keepMask = true);
    // Filter -1 lets the writer choose the row filters (PNG_FILTER_* flags otherwise).
    virtual WriteResult SetHeader(bool interlace, int filter);
    // A gamma of 0 or less writes no gAMA chunk: such a value is not a gamma, and PNG has no way to store it.
    virtual WriteResult SetGamma(double gamma);
    // The iCCP chunk. A profile that is not a well-formed RGB profile, or that libpng refuses, is left out without
    // failing; an sRGB profile that libpng refuses as known to be wrong becomes the sRGB chunk.
    virtual WriteResult SetICCProfile(const QByteArray& name, int compressionType, const QByteArray& profile);
    virtual WriteResult WriteInfo();
    virtual WriteResult WriteRows();
    virtual WriteResult WriteEnd();

private:
    // The library's reason, or the system's when the writer's own file could not be written.
    WriteResult failFromLibrary() const;

    std::unique_ptr<PngWriteState> m_state;
    std::unique_ptr<WritableImage> m_image;
    std::unique_ptr<WriterFile::Output> m_ownedFile;
};

} // namespace Codecs
