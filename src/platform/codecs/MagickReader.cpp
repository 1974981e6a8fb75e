#include "platform/codecs/MagickReader.h"

#include "platform/codecs/ReaderFile.h"
#include "platform/codecs/ReaderLimits.h"
#include "platform/codecs/ReaderPixels.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/Exceptions.h"
#include "platform/Interruption.h"
#include "platform/MagickSetup.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <Magick++.h>

#include <set>
#include <string>

namespace {

// Anything bigger than this is no picture the program would finish with: a compressed picture at the budget is
// far smaller.
constexpr qint64 kMaxMagickFileBytes = qint64(2) << 30;

// Coders that would turn any text file into a picture of its text, and coders that render through another program
// or a temporary file of their own (vector drawings, camera raw files, video), which they may leave behind. Coders
// that reach outside the data they are given, such as URLs, scripts and PostScript, are refused by the program's
// ImageMagick policy as well.
bool refusedFormat(const std::string& magick)
{
    static const std::set<std::string> refusedCoders = { "CAPTION", "LABEL", "PANGO", "TEXT", "TXT" };
    static const std::set<std::string> refusedModules
        = { "SVG", "MVG", "MSL", "DNG", "VIDEO", "MPEG", "HTML", "X", "SHOW", "WIN", "PS", "PDF", "EPS", "XPS", "GS" };
    if (magick.empty() || refusedCoders.count(magick) > 0)
        return true;
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const MagickCore::MagickInfo* info = MagickCore::GetMagickInfo(magick.c_str(), exception);
    MagickCore::DestroyExceptionInfo(exception);
    return !info || (info->magick_module && refusedModules.count(info->magick_module) > 0);
}

// The name ImageMagick sees: "image" plus the file's extension when it is plain letters and digits, with the Mac
// names of Targa and PICT files spelled as ImageMagick knows them.
std::string hintName(const QString& path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tpic"))
        suffix = QStringLiteral("tga");
    else if (suffix == QLatin1String("pic"))
        suffix = QStringLiteral("pict");
    return plain.match(suffix).hasMatch() ? "image." + suffix.toStdString() : std::string("image");
}

// The coder ImageMagick would pick for the data, found from its signature and the name without decoding.
std::string detectFormat(const QByteArray& bytes, const std::string& name)
{
    MagickCore::ImageInfo* info = MagickCore::AcquireImageInfo();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::SetImageInfoBlob(info, bytes.constData(), size_t(bytes.size()));
    MagickCore::CopyMagickString(info->filename, name.c_str(), MaxTextExtent);
    MagickCore::SetImageInfo(info, 0, exception);
    std::string magick = info->magick;
    MagickCore::DestroyExceptionInfo(exception);
    MagickCore::DestroyImageInfo(info);
    return magick;
}

void prepare(Magick::Image& image, const std::string& name)
{
    image.quiet(true); // warnings of a damaged file do not fail the read
    image.fileName(name);
    image.subImage(0);
    image.subRange(1);
}

QImage exportPixels(Magick::Image& image)
{
    const auto cs = image.colorSpace();
    if (cs != MagickCore::sRGBColorspace && cs != MagickCore::RGBColorspace && cs != MagickCore::GRAYColorspace)
        image.colorSpace(MagickCore::sRGBColorspace);
    QImage pixels(int(image.columns()), int(image.rows()), QImage::Format_ARGB32);
    if (pixels.isNull())
        throw OutOfMemoryException(QStringLiteral("Could not allocate the picture"));
    const char* map = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRA" : "ARGB";
    image.write(0, 0, image.columns(), image.rows(), map, Magick::CharPixel, pixels.bits());
    return pixels;
}

} // namespace

namespace MagickReader {

PictureRef Read(const QString& path, QString& reason)
{
    QByteArray bytes;
    if (!ReaderFile::ReadAll(path, bytes, reason, kMaxMagickFileBytes))
        return nullptr;
    if (bytes.isEmpty()) {
        reason = ReaderReasons::Empty();
        return nullptr;
    }
    MagickSetup::Initialize();
    const std::string name = hintName(path);
    QImage pixels;
    bool alpha = false;
    try {
        const std::string format = detectFormat(bytes, name);
        if (refusedFormat(format)) {
            reason = format.empty() ? QStringLiteral("The file is in no format that can be read")
                                    : QStringLiteral("%1 files are not read").arg(QString::fromStdString(format));
            return nullptr;
        }
        const qint64 fileBytes = bytes.size();
        const Magick::Blob blob(bytes.constData(), size_t(bytes.size()));
        bytes.clear();
        Magick::Image probe;
        prepare(probe, name);
        probe.ping(blob);
        if (probe.columns() == 0 || probe.rows() == 0) {
            reason = ReaderReasons::NoPicture();
            return nullptr;
        }
        if (!Picture::WithinBudget(qint64(probe.columns()), qint64(probe.rows()))) {
            reason = ReaderReasons::OverBudget(qint64(probe.columns()), qint64(probe.rows()));
            return nullptr;
        }
        const qint64 declared = qint64(probe.columns()) * qint64(probe.rows());
        if (!ReaderLimits::CanHold(fileBytes, declared, ReaderLimits::kOtherPixelsPerByte)
            || !ReaderLimits::CanHoldLarge(fileBytes, declared)) {
            reason = ReaderReasons::FarTooSmall(qint64(probe.columns()), qint64(probe.rows()));
            return nullptr;
        }
        Magick::Image image;
        prepare(image, name);
        const Interruption::Check check = Interruption::Current();
        MagickSetup::AbandonReadWhen(image.imageInfo(), &check);
        image.read(blob);
        Interruption::Point(); // an abandoned read may return a part of the picture
        if (!Picture::WithinBudget(qint64(image.columns()), qint64(image.rows()))) {
            reason = image.columns() == 0 || image.rows() == 0
                ? ReaderReasons::NoPicture()
                : ReaderReasons::OverBudget(qint64(image.columns()), qint64(image.rows()));
            return nullptr;
        }
        alpha = image.matte();
        pixels = exportPixels(image);
        Interruption::Point(); // and so may a colour conversion
    } catch (const Magick::Exception& e) {
        Interruption::Point(); // or fail for being abandoned
        reason = MagickSetup::Reason(e.what());
        return nullptr;
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryException(QStringLiteral("Could not decode the picture"));
    }
    QImage mask;
    if (alpha)
        mask = ReaderPixels::TakeAlphaAsMask(pixels);
    else
        pixels.reinterpretAsFormat(QImage::Format_RGB32);
    return Picture::FromImage(std::move(pixels), std::move(mask));
}

} // namespace MagickReader
