/*
 * Collects files while rows are painted, then hands them to one worker as a batch from a
 * zero-delay timer. When the worker ends, another visit is scheduled, which picks up what was
 * painted meanwhile.
 */
#include "mainwindow/RowFileLookups.h"

#include "mainwindow/ThreadLocateRows.h"

#include <QTimer>

#include <algorithm>
#include <utility>

RowFileLookups::RowFileLookups(std::function<void()> changed)
    : m_changed(std::move(changed))
{
    m_poller.Ended = [this](const std::shared_ptr<ThreadVBK>& worker) {
        if (static_cast<const ThreadLocateRows&>(*worker).Changed)
            m_changed();
        schedule();
    };
}

void RowFileLookups::LocateAfterPaint(const std::shared_ptr<SmartFolderItemVBK>& file)
{
    if (std::find(m_filesToLocate.begin(), m_filesToLocate.end(), file) == m_filesToLocate.end())
        m_filesToLocate.push_back(file);
    if (!m_scheduled)
        schedule();
}

void RowFileLookups::schedule()
{
    m_scheduled = true;
    // With the poller as context, a call still pending is dropped when this object is destroyed.
    QTimer::singleShot(0, &m_poller, [this] { locatePaintedFiles(); });
}

void RowFileLookups::locatePaintedFiles()
{
    m_scheduled = false;
    // Files left here are not lost: the running worker's end schedules again.
    if (m_filesToLocate.empty() || m_poller.Count() > 0)
        return;
    auto worker = std::make_shared<ThreadLocateRows>();
    worker->Files = std::exchange(m_filesToLocate, {});
    worker->Run();
    m_poller.Track(worker);
}
