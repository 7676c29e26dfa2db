/*
 * Tracks a dataset's pending changes by row id and manages the second set of values a changed row
 * needs. A row's `values` and `old` come from the shared RowStore; the first edit gives the row
 * fresh values and keeps the read ones in `old`, and a deletion parks a copy of the row in the
 * cache. forEach turns the change list into writes, after which commit keeps the edits or cancel
 * restores the rows as read.
 */
#include "UpdateCache.h"

#include "RowStore.h"

#include <QHash>
#include <algorithm>

namespace db {

void UpdateCache::clear()
{
    m_changes.clear();
    m_deleted.clear();
}

void UpdateCache::release(DatasetRow& row)
{
    // A row deleted without an edit has `old` equal to `values`; releasing it once keeps the store
    // from handing the same values out twice.
    if (row.old != row.values)
        m_store.release(row.old);
    m_store.release(row.values);
    row.old = row.values = nullptr;
}

int UpdateCache::indexOf(const DatasetRows& rows, Bookmark id)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id)
            return int(i);
    }
    return -1;
}

void UpdateCache::modified(DatasetRow& row)
{
    // Only the first edit allocates; later edits write into the same new values.
    if (row.status != UpdateStatus::Unmodified)
        return;
    QVariant* values = m_store.allocate();
    row.old = row.values;
    row.values = values;
    row.status = UpdateStatus::Modified;
    m_changes.push_back(row.id);
}

void UpdateCache::inserted(DatasetRow& row)
{
    row.status = UpdateStatus::Inserted;
    m_changes.push_back(row.id);
}

void UpdateCache::deleted(DatasetRow& row, Bookmark after)
{
    if (row.status == UpdateStatus::Inserted) {
        // Never written: nothing to delete in the database.
        m_changes.erase(std::find(m_changes.begin(), m_changes.end(), row.id));
        release(row);
        return;
    }
    if (row.status == UpdateStatus::Unmodified) {
        row.old = row.values;
        // A modified row is already listed, and its `old` still holds the values as read.
        m_changes.push_back(row.id);
    }
    row.status = UpdateStatus::Deleted;
    m_deleted.push_back(DeletedRow{row, after});
    // The cache holds the values now.
    row.values = row.old = nullptr;
}

void UpdateCache::forEach(const DatasetRows& rows, const Writer& write) const
{
    QHash<Bookmark, int> changedRows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status != UpdateStatus::Unmodified)
            changedRows.insert(rows[i].id, int(i));
    }
    QHash<Bookmark, int> deletedRows;
    for (size_t i = 0; i < m_deleted.size(); ++i)
        deletedRows.insert(m_deleted[i].row.id, int(i));
    // Deleted rows are no longer in `rows`, so an id not found among the visible changes is looked
    // up among the deletions. A row edited and then deleted is written as a delete with its edited
    // values and its values as read.
    for (Bookmark id : m_changes) {
        const auto visible = changedRows.constFind(id);
        if (visible != changedRows.constEnd()) {
            const DatasetRow& row = rows[size_t(*visible)];
            if (row.status == UpdateStatus::Inserted)
                write(UpdateKind::Insert, row.values, nullptr);
            else
                write(UpdateKind::Modify, row.values, row.old);
            continue;
        }
        const auto gone = deletedRows.constFind(id);
        if (gone != deletedRows.constEnd()) {
            const DatasetRow& row = m_deleted[size_t(*gone)].row;
            write(UpdateKind::Delete, row.values, row.old);
        }
    }
}

void UpdateCache::commit(DatasetRows& rows)
{
    if (m_changes.empty())
        return;
    for (DatasetRow& row : rows) {
        if (row.status != UpdateStatus::Unmodified) {
            row.status = UpdateStatus::Unmodified;
            if (row.old != row.values)
                m_store.release(row.old);
            row.old = nullptr;
        }
    }
    for (DeletedRow& gone : m_deleted)
        release(gone.row);
    clear();
}

void UpdateCache::cancel(DatasetRows& rows)
{
    if (m_changes.empty())
        return;
    // Walking backwards lets erase remove an inserted row without shifting rows still to be
    // visited.
    for (size_t i = rows.size(); i-- > 0;) {
        DatasetRow& row = rows[i];
        if (row.status == UpdateStatus::Inserted) {
            release(row);
            rows.erase(rows.begin() + qsizetype(i));
        } else if (row.status == UpdateStatus::Modified) {
            m_store.release(row.values);
            row.values = row.old;
            row.old = nullptr;
            row.status = UpdateStatus::Unmodified;
        }
    }
    // Undo the deletions last to first, so each anchor is back in place.
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
        DatasetRow row = it->row;
        if (row.old != row.values) {
            m_store.release(row.values);
            row.values = row.old;
        }
        row.old = nullptr;
        row.status = UpdateStatus::Unmodified;
        // With rows A, B, C, deleting B (after A) and then C (after A) is undone C first, giving
        // A, C, then B after A, giving A, B, C; a missing anchor puts the row at the end, no
        // anchor at the front.
        int at = 0;
        if (it->after != 0) {
            const int anchor = indexOf(rows, it->after);
            at = anchor >= 0 ? anchor + 1 : int(rows.size());
        }
        rows.insert(rows.begin() + at, row);
    }
    clear();
}

} // namespace db
