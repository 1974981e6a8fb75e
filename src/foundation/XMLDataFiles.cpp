// The two reads of XMLData that make file references.
#include "files/SmartFolderItemVBK.h"
#include "foundation/XMLData.h"
#include "platform/URLCoding.h"

FolderItem XMLData::GetFile(const QString& path, const FolderItem& defaultFile) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    if (!found)
        return defaultFile;
    const std::shared_ptr<SmartFolderItemVBK> ref = SmartFolderItemVBK::Create(URLCoding::DecodingFromURLMBS(value));
    // A found value for which Create gives null ends as an empty FolderItem, not as the default.
    return ref ? ref->GetFile() : FolderItem();
}

std::shared_ptr<SmartFolderItemVBK> XMLData::GetSmartFile(
    const QString& path, const std::shared_ptr<SmartFolderItemVBK>& defaultRef) const
{
    bool found = false;
    const QString value = GetVariable(path, found);
    // The default stands in only for a missing value; what Create gives for a found one goes back
    // as it is, null included.
    return found ? SmartFolderItemVBK::Create(URLCoding::DecodingFromURLMBS(value)) : defaultRef;
}
