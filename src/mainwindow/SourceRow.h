#pragma once

#include "job/FoundItemVBK.h"

#include <QVariant>

#include <memory>

// A source-list row carries its source item as the row tag.
namespace SourceRow {

inline QVariant Tag(const std::shared_ptr<FoundItemVBK>& item)
{
    return QVariant::fromValue(item);
}

// The row's item; null for a row without one.
inline std::shared_ptr<FoundItemVBK> Item(const QVariant& tag)
{
    return tag.value<std::shared_ptr<FoundItemVBK>>();
}

} // namespace SourceRow
