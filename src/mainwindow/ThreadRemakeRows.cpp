#include "mainwindow/ThreadRemakeRows.h"

#include "files/SmartFolderItemVBK.h"
#include "job/FoundItemVBK.h"
#include "job/ThreadAddItem.h"

void ThreadRemakeRows::RunBody()
{
    for (const std::shared_ptr<FoundItemVBK>& listed : Items) {
        CheckPoint();
        const FolderItem file = listed && listed->Item ? listed->Item->GetFile() : FolderItem();
        if (file.IsNil())
            continue;
        const std::optional<FileIdentity> now = FileIdentity::Of(file.NativePath());
        if (!now || now == listed->ReadStamp)
            continue;
        // A file that can no longer be listed keeps its row: the run tells why it cannot be read.
        std::shared_ptr<FoundItemVBK> made = Maker->MakeItem(file);
        if (!made)
            continue;
        made->Item = listed->Item;
        made->IntakePath = listed->IntakePath;
        Remade.emplace_back(listed, std::move(made));
    }
}
