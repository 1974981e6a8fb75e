#include "mainwindow/ImageIntake.h"

#include "foundation/WorkerEndWait.h"
#include "job/FoundItemVBK.h"
#include "job/ListedFiles.h"
#include "job/ThreadAddItem.h"

#include <utility>
#include <vector>

namespace {

constexpr int kMaxRunningIntake = 4;
// How many given items a turn of the event loop looks at (a stat or two each), so that it is never held up long.
constexpr int kPlacedPerVisit = 2000;

} // namespace

ImageIntake::ImageIntake()
    : m_listed(std::make_shared<ListedFiles>())
    , m_thumbnails(std::make_shared<ThumbnailStore>())
{
}

ImageIntake::~ImageIntake() = default;

void ImageIntake::Add(const FolderItem& item, Given how)
{
    if (m_waiting.empty() && m_placedSinceVisit < kPlacedPerVisit) {
        ++m_placedSinceVisit;
        place({ item, how });
    } else {
        m_waiting.push_back({ item, how });
    }
}

void ImageIntake::place(const GivenItem& given)
{
    const FolderItem& item = given.item;
    if (given.how == Given::Dropped && !item.IsNil() && !item.Exists() && !ThreadAddItem::NameIsNotUtf8(item))
        return;
    // A folder is walked on its own thread, side by side with the others; a file joins the newest thread while that
    // walks files and waits to start, so that a drop of 50,000 files is one walk, in the order given.
    const bool takesFiles = item.IsNil() || !item.Directory();
    if (takesFiles && m_newestTakesFiles && m_started < m_threads.size()) {
        m_threads.last()->GivenWith.append(item);
        return;
    }
    m_threads.append(ThreadAddItem::SetUp(item));
    m_threads.last()->Listed = m_listed;
    m_threads.last()->Thumbnails = m_thumbnails;
    m_threads.last()->SetOwnerWake(m_ownerWake);
    m_newestTakesFiles = takesFiles;
}

void ImageIntake::Tick(const ListItems& list)
{
    for (m_placedSinceVisit = 0; !m_waiting.empty() && m_placedSinceVisit < kPlacedPerVisit; ++m_placedSinceVisit) {
        place(m_waiting.front());
        m_waiting.pop_front();
    }
    for (qsizetype i = 0; i < m_live.size();) {
        ThreadAddItem& worker = *m_live[i];
        if (stateOf(worker) == ThreadVBK::NotRunning) { // started, so ended
            m_live.removeAt(i);
            continue;
        }
        if (worker.WaitsForOwner() && worker.SuspendReason() == -1) {
            if (&worker == m_threads.first().get())
                handOver(worker, list);
            worker.SetSuspendReasonFinished(true);
            worker.Resume();
        }
        ++i;
    }
    // The ended threads (started, and no longer live) leave oldest first, with what they found last; one that ended
    // behind a thread still running waits for it.
    while (m_started > 0 && !m_live.contains(m_threads.first().get())) {
        handOver(*m_threads.first(), list);
        keepNotAdded(*m_threads.first());
        m_threads.removeFirst();
        --m_started;
    }
    while (m_live.size() < kMaxRunningIntake && m_started < m_threads.size()) {
        ThreadAddItem& worker = *m_threads[m_started++];
        worker.Run();
        m_live.append(&worker);
    }
}

int ImageIntake::stateOf(const ThreadAddItem& worker)
{
    ++m_stateReads;
    return worker.State();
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
            m_alreadyListed.insert(item->IntakePath);
    }
    worker.FoundItems.clear();
    list(items);
}

void ImageIntake::keepNotAdded(const ThreadAddItem& worker)
{
    const auto once = [this](const QString& name) {
        const qsizetype before = m_toldNames.size();
        m_toldNames.insert(name);
        return m_toldNames.size() > before;
    };
    for (const QString& name : worker.UnreadableNames)
        if (once(name))
            m_notAdded.unreadableNames.append(name);
    for (const QString& path : worker.NotAddedPictures)
        if (once(path))
            m_notAdded.pictures.append(path);
    for (const ThreadAddItem::Unreachable& unreached : worker.Unreached)
        if (once(unreached.Path))
            m_notAdded.unreached.append(unreached);
    for (const QString& path : worker.AlreadyListed)
        m_alreadyListed.insert(path);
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
    m_waiting.clear();
    m_live.clear();
    m_started = 0;
    m_newestTakesFiles = false;
}

ImageIntake::NotAdded ImageIntake::TakeNotAdded()
{
    m_notAdded.alreadyListed = std::exchange(m_alreadyListed, {});
    m_toldNames.clear();
    return std::exchange(m_notAdded, {});
}
