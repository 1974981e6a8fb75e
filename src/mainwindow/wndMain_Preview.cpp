#include "mainwindow/wndMain.h"

#include "foundation/WorkerWake.h"
#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/Graphics.h"
#include "graphics/ui/ExtensionRectControl.h"
#include "mainwindow/SourceRow.h"
#include "platform/Convert.h"
#include "platform/SystemLog.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <utility>

void wndMain::RecreatePreview(bool force)
{
    if (!force && !chkLivePreview()->Value())
        return;
    KillPreviewThread();
    PictureRef composed = cvsPreview()->ComposedImage();
    cvsPreview()->ComposedImage(nullptr);
    m_preview.LetGo(std::move(composed));
    const int row = lstFiles()->ListIndex();
    if (row < 0) {
        // Nothing to show (the row went or the selection was cleared).
        m_preview.ForgetSource();
        return;
    }
    const std::shared_ptr<FoundItemVBK> item = SourceRow::Item(lstFiles()->RowTag(row));
    m_preview.Render(item, m_binding.xPresetRef().get(), chkLivePreview()->Value(),
        WorkerWake::TimerTick(tmrThreadCheckPreview(), [this] { tmrThreadCheckPreview_Action(); }));
    // The render reads the file again: a file changed since it was listed has its row made again too.
    if (item)
        m_changedRows.FilesRead({ item });
    cvsPreview()->Invalidate(false);
    tmrThreadCheckPreview()->start();
}

void wndMain::KillPreviewThread()
{
    if (!m_preview.Kill())
        return;
    tmrThreadCheckPreview()->stop();
    cvsPreview()->Invalidate(false);
}

// The timer stays on for one tick after the render has gone.
void wndMain::tmrThreadCheckPreview_Action()
{
    const bool pending = m_preview.xPreviewThread() != nullptr;
    if (m_preview.Tick([this](const PictureRef& picture) { cvsPreview()->ComposedImage(picture); }))
        return;
    if (!pending)
        tmrThreadCheckPreview()->stop();
    else if (!m_preview.FailureReasons().isEmpty())
        SystemLog::Log(QStringLiteral("The preview could not be made: ") + m_preview.FailureReasons().join(u' '));
    cvsPreview()->Invalidate(false);
}

// A render that ended without a picture says why in its place.
QString wndMain::PreviewFailure() const
{
    const QStringList& reasons = m_preview.FailureReasons();
    return reasons.isEmpty() ? QString() : QStringLiteral("The preview could not be made.\n\n") + reasons.join(u'\n');
}

// The composed picture drawn at the zoom, centred; with no row selected the drop-here picture, while a render is
// pending the processing picture. The zoom is of the picture's pixels on the screen's own: at 100 % one picture pixel
// covers one device pixel at every device pixel ratio, fractional ones included, so the picture is drawn in device
// pixels and never stretched across them.
void wndMain::cvsPreview_Paint(Graphics& g)
{
    MainPreviewVBK* canvas = cvsPreview();
    if (!canvas->HolderDropHere)
        canvas->HolderDropHere = std::make_shared<PictureVBK>(imgDropImagesHere(), imgDropImagesHere2x());
    if (!canvas->HolderProcessing)
        canvas->HolderProcessing = std::make_shared<PictureVBK>(imgProcessing(), imgProcessing2x());
    const int scale = canvas->BackingScale();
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
        const QImage& shown = m_preview.ScreenImage(composed);
        const double zoom = sldZoom()->Value() / 100.0;
        const double ratio = ExtensionRectControl::BackingScaleFactorVBK(this);
        const double w = zoom * composed->Width() / ratio;
        const double h = zoom * composed->Height() / ratio;
        g.DrawImageInDevicePixels(shown, Convert::DoubleToInt32((g.Width() - w) / 2),
            Convert::DoubleToInt32((g.Height() - h) / 2),
            QSize(Convert::DoubleToInt32(zoom * composed->Width()), Convert::DoubleToInt32(zoom * composed->Height())));
        return;
    }
    if (m_preview.xPreviewThread()) {
        drawCentred(canvas->HolderProcessing);
        return;
    }
    if (const QString failure = PreviewFailure(); !failure.isEmpty()) {
        g.state.ForeColor = Color(0xE0E0E0);
        g.state.TextFont = QStringLiteral("System");
        g.state.TextSize = 0;
        const int margin = 20;
        const int wrap = std::max(1, g.Width() - 2 * margin);
        const int y = std::max(margin, (g.Height() - g.StringHeight(failure, wrap)) / 2);
        g.DrawString(failure, margin, y + g.TextAscent(), wrap);
    }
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
    // The zoom counts picture pixels on device pixels, so the view is measured in device pixels too.
    const double ratio = ExtensionRectControl::BackingScaleFactorVBK(this);
    const double fit = ratio
        * std::min(
            double(cvsPreview()->width()) / composed->Width(), double(cvsPreview()->height()) / composed->Height());
    sldZoom()->Value(Convert::DoubleToInt32(fit * 100));
}
