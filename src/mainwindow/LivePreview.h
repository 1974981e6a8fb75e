#pragma once

#include "platform/Picture.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

class FoundItemVBK;
class PreviewSourceCache;
class ThreadProcessImage;
class TWSettings;

// The main window's live preview renders: at most one pending, each on its own copy of the settings, so a new request
// kills the pending one rather than queueing behind it. It keeps the decoded source that the renders of one image
// share, the composed picture in the form the screen draws, and why the last render gave no picture.
class LivePreview
{
public:
    LivePreview();
    ~LivePreview();
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;

    // The one render while it is pending.
    const std::shared_ptr<ThreadProcessImage>& xPreviewThread() const { return m_worker; }
    // What the last render said when it ended without a picture; empty otherwise.
    const QStringList& FailureReasons() const { return m_failureReasons; }

    // A render of the item's file, not yet started: with the preset applied when `applyPreset`, else as imported.
    // `ownerWake` brings the preview timer's next visit forward when it waits or ends.
    void Render(const std::shared_ptr<FoundItemVBK>& item, const TWSettings* preset, bool applyPreset,
        std::function<void()> ownerWake);
    // Kills the pending render, which never touches the window again; false when none was pending.
    bool Kill();
    // The picture shown so far is let go (freed off the main thread) with the reasons of a failure.
    void LetGo(PictureRef composed);
    // Nothing is to be shown: the decoded source goes too.
    void ForgetSource();

    // One visit of the preview timer: starts the pending render, hands its picture to `show` and drops it once it has
    // ended. False when the render has gone (ended now, or none was pending).
    bool Tick(const std::function<void(const PictureRef&)>& show);

    // `composed` in the form the painter draws without converting it. A render hands it over made; a picture set by
    // other means is converted here once.
    const QImage& ScreenImage(const PictureRef& composed);

private:
    std::shared_ptr<ThreadProcessImage> m_worker;
    // Whether the pending render has handed a picture over.
    bool m_shown = false;
    std::shared_ptr<PreviewSourceCache> m_source;
    std::weak_ptr<Picture> m_screenSource;
    QImage m_screenImage;
    QStringList m_failureReasons;
};
