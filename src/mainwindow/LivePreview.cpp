#include "mainwindow/LivePreview.h"

#include "engine/PreviewSourceCache.h"
#include "engine/ThreadProcessImage.h"
#include "job/FoundItemVBK.h"

#include <QThreadPool>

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

LivePreview::LivePreview() = default;
LivePreview::~LivePreview() = default;

void LivePreview::Render(const std::shared_ptr<FoundItemVBK>& item, const TWSettings* preset, bool applyPreset,
    std::function<void()> ownerWake)
{
    Kill();
    auto worker = std::make_shared<ThreadProcessImage>();
    worker->UseSettings = applyPreset;
    // The render works on its own copy: the pages go on editing the preset while it runs.
    if (preset)
        worker->Settings = *preset;
    // The render finds the file: one that has gone can take a while to look for.
    worker->SourceReferences.push_back(item ? item->Item : nullptr);
    if (!m_source)
        m_source = std::make_shared<PreviewSourceCache>();
    worker->SourceCache = m_source;
    worker->SetOwnerWake(std::move(ownerWake));
    m_worker = std::move(worker);
    m_shown = false;
}

// The killed render needs no waiting for: it holds what it works on itself, so a new render starts at once.
bool LivePreview::Kill()
{
    if (!m_worker)
        return false;
    std::exchange(m_worker, nullptr)->Kill();
    return true;
}

void LivePreview::LetGo(PictureRef composed)
{
    m_failureReasons.clear();
    releaseElsewhere(std::move(composed), std::exchange(m_screenImage, QImage()));
}

void LivePreview::ForgetSource()
{
    if (m_source)
        m_source->Clear();
}

bool LivePreview::Tick(const std::function<void(const PictureRef&)>& show)
{
    const std::shared_ptr<ThreadProcessImage> worker = m_worker;
    if (!worker)
        return false;
    if (worker->State() == ThreadVBK::NotRunning && worker->Fresh())
        worker->Run();
    if (worker->State() == ThreadVBK::NotRunning && !worker->Fresh()) {
        if (!m_shown)
            m_failureReasons = worker->ErrorMessages;
        m_worker.reset();
        return false;
    }
    if (worker->WaitsForOwner()) {
        if (worker->SuspendReason() == 1) {
            m_screenSource = worker->DestinationImage;
            m_screenImage = worker->DestinationScreenImage;
            m_shown = worker->DestinationImage != nullptr;
            show(worker->DestinationImage);
        }
        worker->SetSuspendReasonFinished(true);
        worker->Resume();
    }
    return true;
}

const QImage& LivePreview::ScreenImage(const PictureRef& composed)
{
    if (m_screenSource.lock() != composed) {
        m_screenSource = composed;
        m_screenImage = composed->ToScreenImage();
    }
    return m_screenImage;
}
