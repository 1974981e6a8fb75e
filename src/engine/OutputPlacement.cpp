#include "engine/OutputPlacement.h"

#include "engine/OutputNaming.h"
#include "files/OutputRecord.h"
#include "platform/Interruption.h"

#include <cerrno>
#include <utility>

namespace OutputPlacement {

namespace {

// The name New Name counts from for `taken`, and the number it has reached: the taken file it was made from when that
// is still there, else `taken` itself from 0.
std::pair<QString, int> countFrom(const FolderItem& taken)
{
    if (const auto origin = OutputNaming::NewNameOrigin(taken.Name())) {
        const FolderItem originItem = taken.Parent().Child(origin->first);
        if (originItem && originItem.Exists())
            return *origin;
    }
    return { taken.Name(), 0 };
}

} // namespace

Placed Place(FolderItem& temporary, const FolderItem& destination, bool replace)
{
    const auto failed = [&temporary] { return Placed { {}, temporary.LastErrorReason() }; };
    FolderItem target = destination;
    if (OutputRecord::PlaceOutput(temporary, target, replace))
        return { target, {} };
    if (replace)
        return failed();
    auto [base, n] = countFrom(destination);
    const FolderItem folder = destination.Parent();
    const int taken = FolderItem::ErrorCodeFromErrno(EEXIST);
    // Only a name taken meanwhile is settled here; any other failure is the caller's to tell.
    while (temporary.LastErrorCode() == taken || target.Exists()) {
        Interruption::Point();
        target = folder.Child(OutputNaming::NewNameCandidate(base, ++n));
        if (!target)
            return failed();
        if (!target.Exists() && OutputRecord::PlaceOutput(temporary, target, false))
            return { target, {} };
    }
    return failed();
}

} // namespace OutputPlacement
