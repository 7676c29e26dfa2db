#include "RowStore.h"

#include "LargeBlocks.h"

#include <algorithm>
#include <memory>
#include <new>

namespace db {

namespace {

// Chunks start small, for the many short result sets, and double up to 2 MB,
// so that a long one needs few of them; the large ones are kept for the next
// long read (LargeBlocks).
constexpr qsizetype firstChunkRows = 16;
constexpr qsizetype maxChunkValues = 65536;

} // namespace

RowStore::~RowStore()
{
    clear();
}

void RowStore::clear()
{
    for (const Chunk& chunk : m_chunks) {
        std::destroy_n(chunk.values, chunk.constructed);
        LargeBlocks::give(chunk.values, sizeof(QVariant) * size_t(chunk.capacity));
    }
    m_chunks.clear();
    m_free.clear();
}

void RowStore::reset(int width)
{
    clear();
    m_width = std::max(width, 0);
}

QVariant* RowStore::allocate()
{
    if (!m_free.empty()) {
        QVariant* values = m_free.back();
        m_free.pop_back();
        return values;
    }
    QVariant* values = raw();
    std::uninitialized_default_construct_n(values, m_width);
    return keepRaw();
}

QVariant* RowStore::raw()
{
    // A row of no values still needs an address of its own.
    const qsizetype width = std::max(m_width, 1);
    if (m_chunks.empty() || m_chunks.back().constructed + width > m_chunks.back().capacity) {
        const qsizetype maxRows = std::max<qsizetype>(firstChunkRows, maxChunkValues / width);
        const qsizetype rows = m_chunks.empty()
                                   ? firstChunkRows
                                   : std::min(maxRows, 2 * m_chunks.back().capacity / width);
        // A chunk of the largest size holds as many whole rows as fit in it.
        const qsizetype capacity =
            rows == maxRows && maxRows * width <= maxChunkValues ? maxChunkValues : rows * width;
        m_chunks.reserve(m_chunks.size() + 1);
        auto* values =
            static_cast<QVariant*>(LargeBlocks::take(sizeof(QVariant) * size_t(capacity)));
        m_chunks.push_back({values, 0, capacity});
    }
    const Chunk& chunk = m_chunks.back();
    return chunk.values + chunk.constructed;
}

QVariant* RowStore::keepRaw()
{
    Chunk& chunk = m_chunks.back();
    QVariant* values = chunk.values + chunk.constructed;
    // The unused value of a row of none is built too, so that destruction is uniform.
    if (m_width == 0)
        std::uninitialized_default_construct_n(values, 1);
    chunk.constructed += std::max(m_width, 1);
    return values;
}

void RowStore::release(QVariant* values)
{
    if (!values)
        return;
    for (int i = 0; i < m_width; ++i)
        values[i].clear();
    m_free.push_back(values);
}

} // namespace db
