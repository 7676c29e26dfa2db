#pragma once

#include "DatasetRow.h"
#include "UpdateSql.h"

#include <functional>
#include <vector>

namespace db {

class RowStore;

// The changes a dataset with cached updates keeps until they are applied:
// which rows changed, in the order of their first change, and the rows deleted
// (with their values as read), so that cancel() can put everything back.
// The rows themselves stay in the dataset's row list.
class UpdateCache {
public:
    explicit UpdateCache(RowStore& store) : m_store(store) {}

    bool empty() const { return m_changes.empty(); }
    // Forgets every change; the dataset drops the store's values itself.
    void clear();

    // A posted edit of `row`: the first change keeps the values as read and
    // gives the row values of its own, which the caller then fills.
    void modified(DatasetRow& row);
    void inserted(DatasetRow& row);
    // `row` is about to leave the row list: an inserted row is forgotten, any
    // other moves into the cache with its values. `after` is the row that
    // precedes it and stays on cancel (0: none). The row is left without values.
    void deleted(DatasetRow& row, Bookmark after);

    // Calls `write` for every change in the order of the changes, with the
    // row's values and its values as read (null for an insert).
    using Writer =
        std::function<void(UpdateKind kind, const QVariant* values, const QVariant* old)>;
    void forEach(const DatasetRows& rows, const Writer& write) const;

    // The changes become the rows as read.
    void commit(DatasetRows& rows);
    // Restores the rows as read: inserted rows leave, modified rows get their
    // values back and deleted rows return to their places.
    void cancel(DatasetRows& rows);

private:
    struct DeletedRow {
        DatasetRow row;
        Bookmark after = 0;
    };

    void release(DatasetRow& row);
    static int indexOf(const DatasetRows& rows, Bookmark id);

    RowStore& m_store;
    std::vector<Bookmark> m_changes; // rows with a pending change, first change first
    std::vector<DeletedRow> m_deleted;
};

} // namespace db
