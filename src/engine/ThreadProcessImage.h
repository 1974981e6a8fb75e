#pragma once

#include "engine/OutputPlacement.h"
#include "engine/PreviewSourceCache.h"
#include "engine/ReadAhead.h"
#include "engine/RunStatus.h"
#include "files/OutputRecord.h"
#include "foundation/OrderedPool.h"
#include "foundation/StatusThreadVBK.h"
#include "job/FoundItemVBK.h"
#include "job/TWSettings.h"
#include "platform/codecs/GifModel.h"
#include "platform/codecs/WriterFile.h"
#include "platform/FolderItem.h"
#include "platform/Picture.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class SmartFolderItemVBK;
namespace Codecs {
class PngWriter;
class TiffWriter;
} // namespace Codecs

// The worker that turns source files into processed images: a batch run into a destination folder, or the preview
// render of one source into DestinationImage. The owner sets the start fields before Run and reads the published
// fields and the run's Status only while the worker waits (see ThreadVBK), and what the run posts at any time (see
// StatusThreadVBK); the worker gets its own copy of the settings. Finished reads true once the run has reached the
// end of its list or the answer Stop, false after a destination error or a cancel.
class ThreadProcessImage : public StatusThreadVBK<RunStatus>
{
public:
    // Start fields, set by the owner before Run.
    bool UseSettings = false;
    TWSettings Settings;
    std::vector<FolderItem> SourceItem;
    // Sources still to be found: the worker looks each one up and appends its file to SourceItem (nil for a null
    // reference) before anything else, so that the owner never waits on a look-up.
    std::vector<std::shared_ptr<SmartFolderItemVBK>> SourceReferences;
    FolderItem DestinationFolder;
    bool DestinationIsFolder = false;
    // Preview mode: the owner's kept source, shared by its successive preview workers, so that a render after a
    // settings change does not read the file again. Null: every render reads its file.
    std::shared_ptr<PreviewSourceCache> SourceCache;

    // Published by the worker.
    PictureRef DestinationImage;
    // Preview mode: DestinationImage as the screen draws it (Picture::ToScreenImage), made here rather than on the
    // main thread.
    QImage DestinationScreenImage;
    QStringList ErrorMessages;
    double ThreadBeganAtTicks = 0;
    QString SleepMessage;
    // With a name question: the taken file is an output an earlier run made from this same source, unchanged since,
    // the source too (OutputRecord), and none of this run's sources or outputs. Any other file may be a person's
    // original, or the output of another photo of the same name.
    bool SleepTakenIsEarlierOutput = false;

    // The collision answer, written by the owner while the worker waits with reason 2.
    bool SleepAskedToRemember = false;
    qint32 SleepResponse = 0;

protected:
    void RunBody() override;
    // Every hand-over to the owner shows the run as a plain one-image-after-another run would: the image being
    // encoded is put in place first.
    void SuspendForReason(int reason) override;

    // Image writers: each writes `temporary` completely, then moves it to `destination`: without overwriting (a name
    // taken meanwhile gives the next free New Name, see OutputPlacement), or with `replace` over the taken file in
    // one rename. False with one sentence in ErrorMessages when a step fails; the caller deletes the temporary file.
    bool SaveImagePNG(const PictureRef& picture, const FoundItemVBK& source, FolderItem& temporary,
        const FolderItem& destination, bool replace = false);
    bool SaveImageJPEG(const PictureRef& picture, const FoundItemVBK& source, FolderItem& temporary,
        const FolderItem& destination, qint32 quality, bool replace = false);
    bool SaveImageTIFF(const PictureRef& picture, const FoundItemVBK& source, FolderItem& temporary,
        const FolderItem& destination, bool replace = false);
    // The JPEG encoder's failure sentence, with the encoder's or the system's reason; false.
    bool FailJPEGExport(const FolderItem& destination, int errorCode, const QString& reason);
    // The exporter formats: encodes in memory and writes `file`; no sentence, no move (the batch run does both).
    // A file it could not finish is removed. On failure `reason` (when given) gets the exporter's reason.
    bool SaveImageQTType(const PictureRef& picture, FolderItem& file, const QString& typeCode, qint32 quality,
        QString* reason = nullptr);
    // The encoders the PNG and TIFF writers drive, one per call; a test hands out encoders that fail on purpose.
    virtual std::unique_ptr<Codecs::PngWriter> NewPNGWriter() const;
    virtual std::unique_ptr<Codecs::TiffWriter> NewTIFFWriter() const;
    // The adjustment pipeline of the picture of `source`; a test makes it fail on purpose. In a batch run it runs on
    // a pool thread, several images at once, ahead of the image the run names and writes.
    virtual void AdjustForOutput(const FolderItem& source, PictureRef& picture, bool alphaCapable, bool smoothScaling);

    // GIF output (written by GifWriter::SaveAsGIFMBS). GIFMakeNew: a one-frame model of a picture, null for a nil
    // picture. GIFMakeNew_PreserveAnimation: the source re-encoded frame by frame, each frame through AdjustImage
    // when UseSettings is set; application extensions (the loop count) are shared with the source; a source control
    // belongs to the next image, across comments and application extensions; a source without a decodable frame
    // gives a model without frames, which the writer refuses. GIFAddImage: quantises one picture to its own
    // 256-entry table and appends its blocks, a graphic control first when the source frame had one or the picture
    // keeps transparency. With BackgroundMode 0 the transparency is kept: from the picture's mask as an entry of
    // its own, else from the source control's colour where the new table holds it. The model and the palette list
    // grow; the picture is only read. Nil pictures throw NilObjectException.
    // `file` is the source the frames are adjusted for (AdjustForOutput).
    GIFRef GIFMakeNew(const PictureRef& picture);
    GIFRef GIFMakeNew_PreserveAnimation(const GIFRef& source, const FolderItem& file = {});
    void GIFAddImage(GIFMBS& gif, std::vector<GifPaletteRef>& palettes, const PictureRef& picture,
        const GifPictureRef& sourceFrame, const GifExtensionRef& sourceControl);

private:
    // The answer to a taken output name, as the collision dialog writes it into SleepResponse.
    enum CollisionChoice : qint32 { NewName = 0, Replace = 1, Skip = 2, Stop = 3 };
    // The output format of one image, resolved from the settings and the source's format.
    struct OutputFormat
    {
        qint32 kind = 0;
        bool keepAnimation = false;
        qint32 quality = 0;
        bool alphaCapable = false;
    };

    // What the images a batch run works on ahead of itself may hold at once: with the one being written and the
    // buffers kept for reuse, a run on two cores stays within 320 MiB, one on 15 within 512 MiB. More would keep
    // more threads busy while several large photos are under way (on 15 cores, 1,014 photos up to 5K took 4.1 s
    // with 512 MiB, 4.7 s with this), at that much more memory for a folder of large baseline photos, whose
    // estimates are what they hold.
    static qint64 ReadAheadLimit(int threads);
    // The run's phases; each returns false when the run ends there.
    bool CheckDestination();
    void CleanSourceList();
    void PhaseReset(const QString& status);
    // One image of the list; false when the run ends (a cancel or the answer Stop).
    bool ProcessImage(int index, int lastIndex);
    // The preview of one image: adjusted when UseSettings is set, then handed over with reason 1.
    void PreviewImage(const FolderItem& source, int index, int lastIndex, double elapsed);
    // Imports one source file; null with the reader's reason when it cannot be read (an importer's exception
    // included). Only a kill passes.
    static std::shared_ptr<FoundItemVBK> Import(
        const QString& path, const FoundItemVBK::ImportOptions& options, QString& reason);
    // What an image's import needs for the output format: a GIF's frames only for an animation written as one.
    static FoundItemVBK::ImportOptions ImportOptionsFor(const OutputFormat& format, qint32 sourceType);
    // Whether an image of this source and output format may have its rows adjusted as they are decoded.
    bool AdjustsRows(const OutputFormat& format, qint32 sourceType) const;
    void AppendFailedToLoad(const FolderItem& source, const QString& reason);
    // A file the reader let through damaged (cut short, corrupt data worked around): its output is written from what
    // could be read, and the Error Log names the file with the reader's words.
    void AppendLoadedDamaged(const FolderItem& source, const QString& damage);
    // Whether the image at `index` is bound for JPEG at a size JPEG cannot hold, as far as its header and the
    // settings tell without decoding it.
    bool TooLargeForJPEG(int index) const;
    // The write step of such an image: its destination as for any other, then the JPEG encoder's failure; false
    // when the answer Stop ends the run.
    bool RefuseTooLargeForJPEG(const FolderItem& source, int index, int lastIndex);
    void PublishProgress(const FolderItem& source, int index, int lastIndex, double elapsed);
    // The progress of the image at `index` as PublishProgress publishes it; `elapsed`, the time of the images before
    // it, is what the time remaining is reckoned from.
    RunStatus ProgressOf(const FolderItem& source, int index, int lastIndex, double elapsed) const;
    // The run is about to wait for the image at `index`: it is posted as the image in hand, when its header tells a
    // picture (a file that fails to load shows nothing of its own).
    void PostImageInHand(const FolderItem& source, int index, int lastIndex, double elapsed);
    // Runs while the run waits for an image's work or for a write, at least every kWaitRecheck: a kill unwinds, a
    // cancel is posted at once, and the time spent is brought up to date.
    void WhileWaiting();
    // The status of a run that stops before its next image.
    void SetCancellingStatus();
    static constexpr std::chrono::milliseconds kWaitRecheck { 100 };
    OutputFormat ChooseOutputFormat(qint32 sourceType) const;

    // An output encoded in memory ahead of its name (JPEG and PNG), or the encoder's failure, told once the image
    // has its destination: "Failed to save" (or the JPEG encoder's "Failed to export"), the name, then `failure`.
    struct EncodedOutput
    {
        qint32 kind = 0;
        Codecs::WriterFile::Bytes bytes;
        const char* verb = "Failed to save";
        QString failure; // empty on success
        QString reason; // the encoder's, after the sentence
    };
    // What a batch run's pool threads make of one image before the run names it: the import, the adjustments, and
    // the encoding where it is done in memory, or the adjusted picture (the GIF model) for a writer that encodes
    // once the name is known.
    struct PreparedImage
    {
        std::shared_ptr<FoundItemVBK> item; // null: the import failed
        QString loadFailure; // why it failed
        bool tooLargeForJPEG = false; // not decoded at all
        OutputFormat format;
        std::exception_ptr failure; // of the adjustments or the GIF model: told once the image has its destination
        PictureRef picture;
        GIFRef gif;
        std::optional<EncodedOutput> encoded;
    };
    // The pool threads' side of the image at `index`: what its work will hold at most and how long it takes, and the
    // work itself. Only an interruption leaves PrepareImage.
    using PreparingEstimate = ReadAhead<PreparedImage>::Estimate;
    PreparingEstimate EstimatePreparing(int index) const;
    qint64 PreparingBytes(const QString& path, qint32 sourceType, const OutputFormat& format) const;
    PreparedImage PrepareImage(int index);
    static qint64 HeldBytes(const PreparedImage& prepared);
    EncodedOutput EncodeJPEG(const Picture& picture, const FoundItemVBK& source, qint32 quality) const;
    EncodedOutput EncodePNG(const Picture& picture, const FoundItemVBK& source) const;
    // Writes an encoded output into the temporary file and moves it to the destination; one sentence when a step
    // fails (the caller deletes the temporary file).
    bool SaveEncodedImage(
        const EncodedOutput& encoded, FolderItem& temporary, const FolderItem& destination, bool replace);

    // Puts a finished output in place (OutputPlacement::Place) and, once it is there, counts its name as this run's.
    OutputPlacement::Placed PlaceOutput(FolderItem& temporary, const FolderItem& destination, bool replace);
    // The write step of a batch run; false when the answer Stop ends the run.
    bool WriteImage(const FolderItem& source, PreparedImage& prepared, int index, int lastIndex);
    // Encodes and places one adjusted image on the writer thread, while the run goes on with the next image.
    void StartWrite(const FolderItem& source, const std::shared_ptr<FoundItemVBK>& item, const PictureRef& picture,
        const OutputFormat& format, const FolderItem& temporary, const FolderItem& destination, bool replacing,
        const OutputRecord::SourceKey& madeFrom);
    // Waits for the image on the writer thread, adding its sentence when it failed. Every step that adds a
    // sentence, asks a question or hands over comes after this, so the run's order is that of one image at a time.
    void FinishPendingWrite();
    void WriteGIF(const GIFRef& gif, FolderItem& temporary, const FolderItem& destination, bool replacing);
    void WriteWithWriter(FoundItemVBK& item, const PictureRef& picture, const OutputFormat& format,
        FolderItem& temporary, const FolderItem& destination, bool replacing);
    void WriteWithExporter(const PictureRef& picture, const OutputFormat& format, FolderItem& temporary,
        const FolderItem& destination, bool replacing);
    // The sentence of an image given up on an exception: out of memory, or any other error (an unknown error). A
    // failed step ends its image only; a kill is never handed here.
    void AppendSkipped(const FolderItem& source, std::exception_ptr error);

    // Where the image at `index` is written: a free item of DestinationFolder, or with `replacing` the taken item the
    // user chose to replace (nothing is deleted here: the finished file takes its place in one rename). Nil when the
    // image is not to be written, its reason in ErrorMessages; `cancelled` is set when the user chose Stop.
    FolderItem PrepareToSave(
        const FolderItem& source, qint32 kind, int index, int lastIndex, bool& cancelled, bool& replacing);
    // The kinds of taken file that a remembered answer is kept for: an earlier run's output of this same source, a
    // name this run's own output took (another photo of the same name, written moments ago), and any other file (a
    // person's original, or an earlier output of another photo).
    enum TakenKind { EarlierOutputOfSource = 0, OutputOfThisRun = 1, OtherTakenFile = 2, TakenKinds = 3 };
    TakenKind KindOfTaken(const FolderItem& taken, const FolderItem& source);
    qint32 AskAboutTakenName(const FolderItem& taken, TakenKind kind);
    void RememberAnswer(TakenKind kind, qint32 answer);
    // Whether `taken` is an output an earlier run made from `source`, both unchanged since.
    bool IsEarlierOutputOf(const FolderItem& taken, const FolderItem& source);
    // Whether `taken` is the same file (device and inode) as a source after `index`, still to be read.
    bool IsWaitingSource(const FolderItem& taken, int index);
    // The last list index of the source that is the same file as `taken`, or -1 when it is none of the sources.
    int SourceIndexOf(const FolderItem& taken);
    // The first numbered name beside `taken` that is free.
    FolderItem FreeNameBeside(const FolderItem& taken);

    // The batch run's helpers (null outside a batch run): the next images' work on the pool's threads, as far ahead
    // as the memory they hold allows, and the writer thread, which encodes the formats not encoded in memory while
    // the run goes on. While an image is on the writer thread, only that thread adds sentences; the run adds its own
    // after FinishPendingWrite.
    struct WriteOutcome
    {
        FolderItem source;
        std::exception_ptr failure;
    };
    std::unique_ptr<ReadAhead<PreparedImage>> m_readAhead;
    std::unique_ptr<OrderedPool<WriteOutcome>> m_writer;

    // The remembered answers, one for each TakenKind: an answer answers only for taken files of the kind it was
    // given about: a Replace given about an earlier output never replaces a file the program did not write from that
    // source, one given about a person's photo never replaces what this run has just written, and a file of another
    // kind is asked about until an answer about such a file is remembered.
    bool HasRememberedReplaceDecision[TakenKinds] = {};
    qint32 RememberedReplaceDecisionResponse[TakenKinds] = {};
    // The record of outputs as it stood at the first taken name that needed it.
    std::optional<OutputRecord::Snapshot> m_record;
    // The last list index of each source file by device and inode, made at the first taken name.
    std::map<std::pair<quint64, quint64>, int> SourceIndexByFile;
    bool SourceIndexByFileMade = false;
    // Where this run's outputs have been put so far: a name counts as this run's only once its output is in place,
    // never for a write that failed. Added by the thread that places an output, as ErrorMessages is: the run reads
    // it only after FinishPendingWrite.
    std::set<QString> m_outputsPlaced;
    // A wait has seen the cancel and posted "Cancelling...": the image in hand publishes no progress of its own.
    bool m_cancelTold = false;
};
