#include "mainwindow/ImageIntake.h"

#include "foundation/WorkerEndWait.h"
#include "job/FoundItemVBK.h"
#include "job/ListedFiles.h"
#include "job/ThreadAddItem.h"

#include <utility>
#include <vector>

namespace {

constexpr int kMaxRunningIntake = 4;

} // namespace

ImageIntake::ImageIntake()
    : m_listed(std::make_shared<ListedFiles>())
    , m_thumbnails(std::make_shared<ThumbnailStore>())
{
}

ImageIntake::~ImageIntake() = default;

void ImageIntake::Add(const FolderItem& item, std::function<void()> ownerWake)
{
    m_threads.append(ThreadAddItem::SetUp(item));
    m_threads.last()->Listed = m_listed;
    m_threads.last()->Thumbnails = m_thumbnails;
    m_threads.last()->SetOwnerWake(std::move(ownerWake));
}

void ImageIntake::Tick(const ListItems& list)
{
    int running = 0;
    for (const auto& worker : std::as_const(m_threads))
        running += worker->State() == ThreadVBK::Running ? 1 : 0;
    for (const auto& worker : std::as_const(m_threads)) {
        if (running >= kMaxRunningIntake)
            break;
        if (worker->State() == ThreadVBK::NotRunning && worker->Fresh()) {
            worker->Run();
            ++running;
        }
    }
    for (qsizetype i = 0; i < m_threads.size();) {
        ThreadAddItem& worker = *m_threads[i];
        const bool oldest = i == 0;
        if (worker.State() == ThreadVBK::NotRunning && !worker.Fresh()) {
            if (oldest) {
                handOver(worker, list);
                m_notAdded.unreadableNames += worker.UnreadableNames;
                m_notAdded.pictures += worker.NotAddedPictures;
                m_notAdded.alreadyListed += worker.AlreadyListed;
                m_threads.removeFirst();
                continue;
            }
        } else if (worker.WaitsForOwner() && worker.SuspendReason() == -1) {
            if (oldest)
                handOver(worker, list);
            worker.SetSuspendReasonFinished(true);
            worker.Resume();
        }
        ++i;
    }
}

// Read and emptied only while the thread waits for its owner or has ended. A file that an earlier thread listed
// while this one read it is left out here.
void ImageIntake::handOver(ThreadAddItem& worker, const ListItems& list)
{
    QList<std::shared_ptr<FoundItemVBK>> items;
    items.reserve(worker.FoundItems.size());
    for (std::shared_ptr<FoundItemVBK>& item : worker.FoundItems) {
        if (!item || item->IntakePath.isEmpty() || m_listed->Add(item->IntakePath))
            items.append(std::move(item));
        else
            ++m_notAdded.alreadyListed;
    }
    worker.FoundItems.clear();
    list(items);
}

void ImageIntake::Unlisted(const QList<std::shared_ptr<FoundItemVBK>>& items)
{
    QStringList paths;
    paths.reserve(items.size());
    for (const std::shared_ptr<FoundItemVBK>& item : items)
        if (item && !item->IntakePath.isEmpty())
            paths.append(item->IntakePath);
    m_listed->Remove(paths);
}

void ImageIntake::KillAll()
{
    std::vector<std::shared_ptr<ThreadVBK>> killed;
    for (const std::shared_ptr<ThreadAddItem>& worker : std::as_const(m_threads)) {
        worker->Kill();
        killed.push_back(worker);
    }
    WorkerEndWait::WaitUntilEnded(killed);
    m_threads.clear();
}

ImageIntake::NotAdded ImageIntake::TakeNotAdded()
{
    return std::exchange(m_notAdded, {});
}
