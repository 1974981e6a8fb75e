#include "mainwindow/wndMain.h"

#include "engine/PreviewSourceCache.h"
#include "engine/ThreadProcessImage.h"
#include "files/SmartFolderItemVBK.h"
#include "foundation/WorkerWake.h"
#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/Graphics.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "mainwindow/SourceRow.h"
#include "platform/Convert.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QLabel>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace {

// Freeing a 24-megapixel picture takes about 10 ms, most of a frame: the pictures the preview lets go at an edit are
// freed on a pool thread (which the application joins before it exits). Only references pass: the pixels were
// shared and are no longer drawn.
void releaseElsewhere(PictureRef picture, QImage image)
{
    // The pool hands a job over through Qt's own futex-based lock, which ThreadSanitizer cannot see; the hand-over is
    // told to it, once the job holds everything it frees.
    [[maybe_unused]] static char handOver;
    std::function<void()> job = [picture = std::move(picture), image = std::move(image)] {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(&handOver);
#endif
    };
#if defined(__SANITIZE_THREAD__)
    __tsan_release(&handOver);
#endif
    QThreadPool::globalInstance()->start(std::move(job));
}

} // namespace

void wndMain::RecreatePreview(bool force)
{
    if (!force && !chkLivePreview()->Value())
        return;
    KillPreviewThread();
    m_previewFailure.clear();
    PictureRef composed = cvsPreview()->ComposedImage();
    cvsPreview()->ComposedImage(nullptr);
    releaseElsewhere(std::move(composed), std::exchange(m_shownImage, QImage()));
    const int row = lstFiles()->ListIndex();
    if (row < 0) {
        // Nothing to show (the row went or the selection was cleared): the decoded source goes too.
        if (m_previewSource)
            m_previewSource->Clear();
        return;
    }
    const std::shared_ptr<FoundItemVBK> item = SourceRow::Item(lstFiles()->RowTag(row));
    auto worker = std::make_shared<ThreadProcessImage>();
    worker->UseSettings = chkLivePreview()->Value();
    // The render works on its own copy: the pages go on editing the preset while it runs.
    if (xPresetRef)
        worker->Settings = *xPresetRef;
    // The render finds the file: one that has gone can take a while to look for.
    worker->SourceReferences.push_back(item ? item->Item : nullptr);
    if (!m_previewSource)
        m_previewSource = std::make_shared<PreviewSourceCache>();
    worker->SourceCache = m_previewSource;
    worker->SetOwnerWake(WorkerWake::TimerTick(tmrThreadCheckPreview(), [this] { tmrThreadCheckPreview_Action(); }));
    xPreviewThread = std::move(worker);
    cvsPreview()->Invalidate(false);
    tmrThreadCheckPreview()->start();
}

// The killed render never touches the window again and needs no waiting for: it holds what it works on itself, so
// a new render starts at once instead of queueing behind it.
void wndMain::KillPreviewThread()
{
    if (!xPreviewThread)
        return;
    tmrThreadCheckPreview()->stop();
    std::exchange(xPreviewThread, nullptr)->Kill();
    cvsPreview()->Invalidate(false);
}

void wndMain::tmrThreadCheckPreview_Action()
{
    const std::shared_ptr<ThreadProcessImage> worker = xPreviewThread;
    if (!worker) {
        tmrThreadCheckPreview()->stop();
        cvsPreview()->Invalidate(false);
        return;
    }
    if (worker->State() == ThreadVBK::NotRunning && worker->Fresh())
        worker->Run();
    if (worker->State() == ThreadVBK::NotRunning && !worker->Fresh()) {
        // A render that ended without a picture says why in its place.
        if (!cvsPreview()->ComposedImage() && !worker->ErrorMessages.isEmpty())
            m_previewFailure = QStringLiteral("The preview could not be made.\n\n") + worker->ErrorMessages.join(u'\n');
        xPreviewThread.reset();
        cvsPreview()->Invalidate(false);
    } else if (worker->WaitsForOwner()) {
        if (worker->SuspendReason() == 1) {
            m_shownSource = worker->DestinationImage;
            m_shownImage = worker->DestinationScreenImage;
            cvsPreview()->ComposedImage(worker->DestinationImage);
        }
        worker->SetSuspendReasonFinished(true);
        worker->Resume();
    }
}

// The composed picture drawn at the zoom, centred; with no row selected the drop-here picture, while a render is
// pending the processing picture.
void wndMain::cvsPreview_Paint(Graphics& g)
{
    MainPreviewVBK* canvas = cvsPreview();
    if (!canvas->HolderDropHere)
        canvas->HolderDropHere = std::make_shared<PictureVBK>(imgDropImagesHere(), imgDropImagesHere2x());
    if (!canvas->HolderProcessing)
        canvas->HolderProcessing = std::make_shared<PictureVBK>(imgProcessing(), imgProcessing2x());
    const int scale = std::max(1, Convert::DoubleToInt32(ExtensionRectControl::BackingScaleFactorVBK(this)));
    const auto drawCentred = [&](const PictureVBKRef& pair) {
        // A picture of the program that could not be read is not drawn (the launch check names it).
        if (pair && pair->Pic)
            ExtensionGraphics::DrawPictureVBK(
                g, pair.get(), (g.Width() - pair->WidthVBK()) / 2, (g.Height() - pair->HeightVBK()) / 2, scale);
    };
    if (lstFiles()->ListCount() == 0 || lstFiles()->SelCount() == 0) {
        drawCentred(canvas->HolderDropHere);
        return;
    }
    if (const PictureRef composed = canvas->ComposedImage()) {
        const QImage& shown = ShownPreviewImage(composed);
        const double zoom = sldZoom()->Value() / 100.0;
        const double w = zoom * composed->Width() / scale;
        const double h = zoom * composed->Height() / scale;
        g.DrawImage(shown, Convert::DoubleToInt32((g.Width() - w) / 2), Convert::DoubleToInt32((g.Height() - h) / 2),
            Convert::DoubleToInt32(w), Convert::DoubleToInt32(h));
        return;
    }
    if (xPreviewThread) {
        drawCentred(canvas->HolderProcessing);
        return;
    }
    if (!m_previewFailure.isEmpty()) {
        g.state.ForeColor = Color(0xE0E0E0);
        g.state.TextFont = QStringLiteral("System");
        g.state.TextSize = 0;
        const int margin = 20;
        const int wrap = std::max(1, g.Width() - 2 * margin);
        const int y = std::max(margin, (g.Height() - g.StringHeight(m_previewFailure, wrap)) / 2);
        g.DrawString(m_previewFailure, margin, y + g.TextAscent(), wrap);
    }
}

// The composed picture in the form the painter draws without converting it: a paint only scales it. A render hands
// it over made; a picture set by other means is converted here once.
const QImage& wndMain::ShownPreviewImage(const PictureRef& composed)
{
    if (m_shownSource.lock() != composed) {
        m_shownSource = composed;
        m_shownImage = composed->ToScreenImage();
    }
    return m_shownImage;
}

void wndMain::sldZoom_ValueChanged()
{
    lblZoom()->setText(QStringLiteral("Zoom: %1%").arg(sldZoom()->Value()));
    cvsPreview()->Invalidate(false);
}

void wndMain::btnActualSize_Action(int, int)
{
    sldZoom()->Value(100);
}

void wndMain::btnFitWithinView_Action(int, int)
{
    const PictureRef composed = cvsPreview()->ComposedImage();
    if (!composed || composed->Width() <= 0 || composed->Height() <= 0)
        return;
    const double fit = std::min(
        double(cvsPreview()->width()) / composed->Width(), double(cvsPreview()->height()) / composed->Height());
    sldZoom()->Value(Convert::DoubleToInt32(fit * 100));
}
