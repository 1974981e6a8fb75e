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
// SetICCProfile (optional), WriteInfo, WriteRows, WriteEnd. Each step returns false on failure and leaves the
// library's reason in LastError(); after a failure only the destructor may follow. The steps are virtual so that
// a test can make any one of them fail.
class PngWriter
{
public:
    PngWriter();
    virtual ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Creates or truncates the file; it is closed by WriteEnd (complete) or closed and removed by the destructor
    // (incomplete).
    virtual bool OpenWriteDestination(const QString& path);
    // Writes into a stream that the caller owns and closes.
    bool OpenWriteStream(FILE* stream);
    // The colour of the picture, with its mask as the alpha channel when it has one (unless told to drop it).
    // The picture must stay alive until WriteRows has returned.
    virtual bool SetRGBPicture(const Picture& picture, bool keepMask = true);
    // Filter -1 lets the writer choose the row filters (PNG_FILTER_* flags otherwise).
    virtual bool SetHeader(bool interlace, int filter);
    // A gamma of 0 or less writes no gAMA chunk: such a value is not a gamma, and PNG has no way to store it.
    virtual bool SetGamma(double gamma);
    // The iCCP chunk. A profile that is not a well-formed RGB profile, or that libpng refuses, is left out without
    // failing; an sRGB profile that libpng refuses as known to be wrong becomes the sRGB chunk.
    virtual bool SetICCProfile(const QByteArray& name, int compressionType, const QByteArray& profile);
    virtual bool WriteInfo();
    virtual bool WriteRows();
    virtual bool WriteEnd();

    const QString& LastError() const { return m_lastError; }

private:
    bool fail(const QString& reason);
    // With `writing`, a step that wrote to the file, whose errno the step cleared first.
    bool failFromLibrary(bool writing = false);

    std::unique_ptr<PngWriteState> m_state;
    std::unique_ptr<WritableImage> m_image;
    std::unique_ptr<WriterFile::Output> m_ownedFile;
    QString m_lastError;
};

} // namespace Codecs
