#include "platform/codecs/GifReader.h"

#include "platform/codecs/GifCodec.h"
#include "platform/codecs/ReaderFile.h"
#include "platform/codecs/ReaderLimits.h"
#include "platform/codecs/ReaderReasons.h"
#include "platform/Interruption.h"

namespace {

// What the model may hold in all: pixels plus an allowance for the objects of each block and sub-block. A tiny file
// of thousands of frames or extensions cannot make it grow without bound.
constexpr qint64 kMaxModelBytes = Picture::kMaxPixels;
constexpr qint64 kBlockCost = 256;

struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

int readFromFile(GifFileType* gif, GifByteType* buffer, int length)
{
    return int(std::fread(buffer, 1, size_t(qMax(length, 0)), static_cast<std::FILE*>(gif->UserData)));
}

GifPaletteRef toPalette(const ColorMapObject* map)
{
    auto palette = std::make_shared<GifPaletteMBS>();
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        palette->Append(quint32(c.Red) << 16 | quint32(c.Green) << 8 | quint32(c.Blue));
    }
    return palette;
}

enum class Step { Done, Broken, TooLarge, CannotHold };

// What a read keeps of the frames (and the blocks between them): all of them, the first only, or none (a walk that
// only sums what a read would hold).
enum class Keep { All, First, None };

class Reader
{
public:
    Reader(GifFileType* gif, std::FILE* file, Keep keep)
        : m_gif(gif)
        , m_file(file)
        , m_keep(keep)
    {
    }

    GIFRef Run(QString& reason);
    // The bytes of every frame's pixels, and of the first frame's.
    qint64 FrameBytes() const { return m_frameBytes; }
    qint64 FirstFrameBytes() const { return m_firstFrameBytes; }
    // Why the model ends before the file's last frame: it broke off, or declares a later frame it cannot hold; empty
    // when every frame was read (a missing trailer loses nothing).
    const QString& Damage() const { return m_damage; }

private:
    void readScreen();
    Step readFrame();
    Step readExtension();
    // With `keep` false the frame's checks are made and its data is passed over undecoded.
    Step readRows(GifPictureMBS& frame, bool keep);
    Step skipImageData();
    bool charge(qint64 bytes);
    bool keeping() const { return m_keep == Keep::All || (m_keep == Keep::First && m_frames == 0); }

    GifFileType* m_gif;
    std::FILE* m_file;
    const Keep m_keep;
    qint64 m_frameBytes = 0;
    qint64 m_firstFrameBytes = 0;
    GIFRef m_model = std::make_shared<GIFMBS>();
    int m_pendingTransparent = -1; // from the last graphic-control extension, for the next frame
    int m_frames = 0;
    qint64 m_used = 0;
    QString m_damage;
};

GIFRef Reader::Run(QString& reason)
{
    readScreen();
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        Step step = DGifGetRecordType(m_gif, &type) == GIF_OK ? Step::Done : Step::Broken;
        if (step == Step::Done && type == TERMINATE_RECORD_TYPE)
            break;
        const bool betweenBlocks = step == Step::Broken; // where many GIFs end, without their trailer
        if (step == Step::Done && type == IMAGE_DESC_RECORD_TYPE)
            step = readFrame();
        else if (step == Step::Done && type == EXTENSION_RECORD_TYPE)
            step = readExtension();
        if (step == Step::TooLarge) {
            reason = QStringLiteral("The frames together are larger than a picture can have: at most %1 million "
                                    "pixels in all")
                         .arg(Picture::kMaxPixels / 1'000'000);
            return nullptr;
        }
        if (step == Step::CannotHold && m_frames == 0) {
            reason = QStringLiteral("The file is far too small to hold its first frame");
            return nullptr;
        }
        if (step == Step::CannotHold) {
            m_damage = ReaderReasons::CutShort(); // a later frame the file cannot hold ends the picture like a cut
            break;
        }
        if (step == Step::Broken) {
            if (m_frames > 0) {
                if (!betweenBlocks)
                    m_damage = std::feof(m_file) ? ReaderReasons::CutShort() : GifCodec::Reason(m_gif->Error);
                break;
            }
            // giflib's "Failed to read from given file" of a file that ended says too little.
            reason = std::feof(m_file) ? ReaderReasons::CutShort() : GifCodec::Reason(m_gif->Error);
            if (reason.isEmpty())
                reason = ReaderReasons::NoPicture();
            return nullptr;
        }
    }
    if (m_frames == 0) {
        reason = ReaderReasons::NoPicture();
        return nullptr;
    }
    return m_model;
}

void Reader::readScreen()
{
    auto screen = std::make_shared<GifScreenMBS>();
    screen->Width = m_gif->SWidth;
    screen->Height = m_gif->SHeight;
    if (const ColorMapObject* map = m_gif->SColorMap) {
        screen->HasPalette = true;
        screen->Palette = toPalette(map);
        screen->PaletteDepth = map->BitsPerPixel;
        screen->Sorted = map->SortFlag;
    }
    screen->ColorResolution = m_gif->SColorResolution;
    screen->BackgroundColor = m_gif->SBackGroundColor;
    screen->Aspect = m_gif->AspectByte;
    m_model->Screen = std::move(screen);
}

Step Reader::readFrame()
{
    if (DGifGetImageDesc(m_gif) != GIF_OK)
        return Step::Broken;
    const GifImageDesc& desc = m_gif->Image;
    auto frame = std::make_shared<GifPictureMBS>();
    frame->Left = desc.Left;
    frame->Top = desc.Top;
    frame->Width = desc.Width;
    frame->Height = desc.Height;
    frame->Interlace = desc.Interlace;
    if (const ColorMapObject* map = desc.ColorMap) {
        frame->HasPalette = true;
        frame->Palette = toPalette(map);
        frame->PaletteDepth = map->BitsPerPixel;
        frame->Sorted = map->SortFlag;
    }
    frame->GlobalPalette = m_model->Screen->Palette;
    frame->TransparentIndex = m_pendingTransparent;
    m_pendingTransparent = -1;

    const qint64 pixels = qint64(qMax(frame->Width, 0)) * qMax(frame->Height, 0);
    if (!charge(pixels + kBlockCost))
        return Step::TooLarge;
    const bool keep = keeping();
    const Step step = pixels > 0 ? readRows(*frame, keep) : skipImageData();
    if (step != Step::Done)
        return step;
    if (m_frames == 0)
        m_firstFrameBytes = pixels;
    m_frameBytes += pixels;
    if (keep)
        m_model->Add(MakeGifBlock(std::move(frame)));
    ++m_frames;
    return Step::Done;
}

Step Reader::readRows(GifPictureMBS& frame, bool keep)
{
    const int width = frame.Width;
    const int height = frame.Height;
    if (!Picture::WithinBudget(width, height))
        return Step::TooLarge;
    const qint64 rest = ReaderFile::Size(m_file) - std::ftell(m_file);
    const qint64 declared = qint64(width) * height;
    if (!ReaderLimits::CanHold(rest, declared, ReaderLimits::kGifPixelsPerByte)
        || !ReaderLimits::CanHoldLarge(rest, declared))
        return Step::CannotHold;
    if (!keep)
        return skipImageData();
    frame.Data = QByteArray(qsizetype(width) * height, Qt::Uninitialized);
    auto* pixels = reinterpret_cast<GifPixelType*>(frame.Data.data());
    const auto readRow = [&](int y) {
        Interruption::Point();
        return DGifGetLine(m_gif, pixels + qsizetype(y) * width, width) == GIF_OK;
    };
    return GifCodec::ForEachStoredRow(height, frame.Interlace, readRow) ? Step::Done : Step::Broken;
}

Step Reader::skipImageData()
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(m_gif, &codeSize, &block) != GIF_OK)
        return Step::Broken;
    while (block)
        if (DGifGetCodeNext(m_gif, &block) != GIF_OK)
            return Step::Broken;
    return Step::Done;
}

Step Reader::readExtension()
{
    int code = 0;
    GifByteType* data = nullptr;
    if (DGifGetExtension(m_gif, &code, &data) != GIF_OK)
        return Step::Broken;
    auto extension = std::make_shared<GifExtensionMBS>();
    extension->Marker = code;
    while (data) {
        if (!charge(data[0] + kBlockCost))
            return Step::TooLarge;
        extension->Add(QByteArray(reinterpret_cast<const char*>(data + 1), data[0]));
        if (DGifGetExtensionNext(m_gif, &data) != GIF_OK)
            return Step::Broken;
    }
    if (code == GifExtensionMBS::kGraphicControl) {
        const GifDataMBS* first = extension->FirstData();
        const bool transparent = first && first->Length() >= 4 && (uchar(first->DataMemory[0]) & 1);
        m_pendingTransparent = transparent ? uchar(first->DataMemory[3]) : -1;
    }
    if (!charge(kBlockCost))
        return Step::TooLarge;
    if (keeping())
        m_model->Add(MakeGifBlock(std::move(extension)));
    return Step::Done;
}

bool Reader::charge(qint64 bytes)
{
    m_used += bytes;
    return m_used <= kMaxModelBytes;
}

} // namespace

namespace GifReader {

GIFRef Read(const QString& path, QString& reason, bool firstFrameOnly, QString* damage)
{
    ReaderFile::FilePtr file = ReaderFile::OpenStream(path, reason);
    if (!file)
        return nullptr;
    int error = 0;
    GifPtr gif(DGifOpen(file.get(), readFromFile, &error));
    if (!gif) {
        reason = std::feof(file.get()) ? ReaderReasons::CutShort() : GifCodec::Reason(error);
        return nullptr;
    }
    Reader reader(gif.get(), file.get(), firstFrameOnly ? Keep::First : Keep::All);
    GIFRef model = reader.Run(reason);
    if (model && damage)
        *damage = reader.Damage();
    return model;
}

std::optional<qint64> DecodingBytes(const QString& path, bool firstFrameOnly)
{
    QString reason;
    ReaderFile::FilePtr file = ReaderFile::OpenStream(path, reason);
    if (!file)
        return std::nullopt;
    int error = 0;
    GifPtr gif(DGifOpen(file.get(), readFromFile, &error));
    if (!gif)
        return std::nullopt;
    Reader walk(gif.get(), file.get(), Keep::None);
    if (!walk.Run(reason))
        return std::nullopt;
    // The frames a read keeps, and the first frame made a picture with its mask.
    const qint64 first = walk.FirstFrameBytes();
    return first * 5 + (firstFrameOnly ? first : walk.FrameBytes());
}

} // namespace GifReader
