#include "mainwindow/ChangedRows.h"

#include "job/ThreadAddItem.h"
#include "mainwindow/ThreadRemakeRows.h"

#include <utility>

ChangedRows::ChangedRows(std::shared_ptr<ThumbnailStore> thumbnails, Replace replace)
    : m_thumbnails(std::move(thumbnails))
    , m_replace(std::move(replace))
{
    m_poller.Ended = [this](const std::shared_ptr<ThreadVBK>& worker) {
        for (const auto& [listed, made] : static_cast<const ThreadRemakeRows&>(*worker).Remade)
            m_replace(listed, made);
    };
    m_poller.AllEnded = [this] { startWorker(); };
}

void ChangedRows::FilesRead(const std::vector<std::shared_ptr<FoundItemVBK>>& items)
{
    m_waiting.insert(m_waiting.end(), items.begin(), items.end());
    if (m_poller.Count() == 0)
        startWorker();
}

void ChangedRows::startWorker()
{
    if (m_waiting.empty())
        return;
    auto worker = std::make_shared<ThreadRemakeRows>();
    worker->Items = std::exchange(m_waiting, {});
    // The rows are made as the intake makes them, their thumbnails kept in the list's store.
    auto maker = ThreadAddItem::SetUp(FolderItem());
    maker->Thumbnails = m_thumbnails;
    worker->Maker = std::move(maker);
    worker->Run();
    m_poller.Track(worker);
}
