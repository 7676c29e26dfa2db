#pragma once

#include <QVariant>
#include <vector>

namespace db {

// The values of a dataset's rows, `width` per row, kept in large chunks so that
// reading many rows costs a few allocations instead of one per row. A row's
// values keep their address until the row is released or the store is reset;
// released rows are handed out again, already null.
class RowStore {
public:
    RowStore() = default;
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Drops every row and sets the number of values of the rows to come.
    void reset(int width);
    int width() const { return m_width; }

    // `width` null values.
    QVariant* allocate();
    // Room for one row's values, not yet constructed, so that a reader can
    // build them in place; keepRaw() keeps the row once they are built, any
    // other call forgets it.
    QVariant* raw();
    QVariant* keepRaw();
    // Gives the row's values back; a null pointer is ignored.
    void release(QVariant* values);

private:
    struct Chunk {
        QVariant* values;
        qsizetype constructed; // values built so far, in whole rows
        qsizetype capacity;
    };

    void clear();

    int m_width = 0;
    std::vector<Chunk> m_chunks;
    std::vector<QVariant*> m_free;
};

} // namespace db
