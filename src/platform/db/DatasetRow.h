#pragma once

#include "LargeBlocks.h"

#include <QVariant>
#include <vector>

namespace db {

using Bookmark = quint64; // 0 is no bookmark

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// A row of a dataset. Values live in the dataset's row store; a row with a
// cached change has values of its own, so that the values as read stay where
// they were until the change is committed or cancelled.
struct DatasetRow {
    QVariant* values = nullptr;
    QVariant* old = nullptr; // as read, while a cached change is pending; may be `values`
    Bookmark id = 0;
    UpdateStatus status = UpdateStatus::Unmodified;
};

// The rows of a dataset in reading order.
using DatasetRows = std::vector<DatasetRow, LargeBlockAllocator<DatasetRow>>;

} // namespace db
