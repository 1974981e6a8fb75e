#pragma once

#include "platform/codecs/WriteResult.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class Picture;

namespace Codecs {

struct TiffWriteState;
namespace WriterFile {
class Descriptor;
}

// Descriptive tags of a TIFF output (texts as the bytes stored, without the closing NUL); a tag that holds no
// value is not written.
struct TiffTags
{
    std::optional<QByteArray> copyright;
    std::optional<QByteArray> dateTime;
    std::optional<QByteArray> documentName;
    std::optional<float> horizontalPosition;
    std::optional<QByteArray> hostComputer;
    std::optional<QByteArray> imageDescription;
    std::optional<QByteArray> model;
    std::optional<int> orientation; // written only when it is a valid orientation, 1 to 8
    std::optional<QByteArray> pageName;
    std::optional<QByteArray> software;
    std::optional<float> verticalPosition;
};

// A TIFF encoder driven step by step: Create, SetResolution, SetTags, SetColorProfile and SetXMP (optional), WriteRGB,
// Close.
// Each step's result carries the library's reason of a failure, or the system's when the file could not be written.
// The layout tags (Photometric,
// SamplesPerPixel, BitsPerSample, PlanarConfig, ExtraSamples) are always the writer's own: they describe the
// strips it writes, 8-bit RGB, plus unassociated alpha when the picture has a mask. Strips are uncompressed and no
// resolution is written. The steps are virtual so that a test can make any one of them fail.
class TiffWriter
{
public:
    TiffWriter();
    virtual ~TiffWriter();
    TiffWriter(const TiffWriter&) = delete;
    TiffWriter& operator=(const TiffWriter&) = delete;

    virtual WriteResult Create(const QString& path);
    // The resolution in dots per unit, the unit as a source item holds it (0 none, 1 inch, 2 centimetre); nothing
    // is written for a resolution of 0 or less.
    virtual void SetResolution(double horizontal, double vertical, int unit);
    virtual void SetTags(const TiffTags& tags);
    // Tag 34675; a profile that is not a well-formed RGB profile is left out without failing.
    virtual WriteResult SetColorProfile(const QByteArray& profile);
    virtual WriteResult SetXMP(const QByteArray& packet);
    // Writes the picture and its directory and flushes the file. Interrupted part-way, it closes and removes the
    // file before the interruption passes on.
    virtual WriteResult WriteRGB(const Picture& picture);
    // Closes the file. A failure the system reports only now (a network file system's delayed write error) fails
    // it with the system's reason: the file is then not whole.
    virtual WriteResult Close();

private:
    // The library's reason (the fallback when it gave none), or the system's when the file could not be written.
    WriteResult fail(const QString& fallback) const;

    std::unique_ptr<TiffWriteState> m_state;
    std::unique_ptr<WriterFile::Descriptor> m_file;
    QString m_path;
};

} // namespace Codecs
