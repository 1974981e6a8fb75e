#pragma once

#include "foundation/ThreadVBK.h"

#include <memory>
#include <utility>
#include <vector>

class FoundItemVBK;
class ThreadAddItem;

// Makes the rows of listed files again, off the main thread, where a file changed since it was listed (written again
// or replaced): as the intake makes a row, with the same reference to the file and the same key in the list.
class ThreadRemakeRows : public ThreadVBK
{
public:
    // Start fields: the rows' items, and the intake set-up that makes rows (its thumbnail box and store).
    std::vector<std::shared_ptr<FoundItemVBK>> Items;
    std::shared_ptr<const ThreadAddItem> Maker;
    // Each listed item whose file changed, beside the item made of the file now; read once the worker has ended.
    std::vector<std::pair<std::shared_ptr<FoundItemVBK>, std::shared_ptr<FoundItemVBK>>> Remade;

protected:
    void RunBody() override;
};
