#include "RowStore.h"

#include <QMutex>
#include <algorithm>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace db {

namespace {

// Chunks start small, for the many short result sets, and double up to about
// 2 MB, so that a long one needs few of them.
constexpr qsizetype firstChunkRows = 16;
constexpr qsizetype maxChunkValues = 65536;
constexpr size_t bigChunkBytes = sizeof(QVariant) * size_t(maxChunkValues);

// Full-size chunks outlive their store: a long result set read again (a list
// reopened, the next large query) reuses their pages instead of faulting fresh
// ones in. On Linux the pages of an idle chunk are offered back to the kernel
// (MADV_FREE), which takes them only under memory pressure.
class ChunkPool {
public:
    static ChunkPool& instance()
    {
        static ChunkPool pool;
        return pool;
    }

    void* take()
    {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_idle.empty()) {
                void* chunk = m_idle.back();
                m_idle.pop_back();
                return chunk;
            }
        }
#ifdef __linux__
        void* chunk = mmap(nullptr, bigChunkBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (chunk == MAP_FAILED)
            throw std::bad_alloc();
        return chunk;
#else
        return ::operator new(bigChunkBytes);
#endif
    }

    void give(void* chunk)
    {
#ifdef __linux__
        madvise(chunk, bigChunkBytes, MADV_FREE);
#endif
        QMutexLocker lock(&m_mutex);
        m_idle.push_back(chunk);
    }

private:
    QMutex m_mutex;
    std::vector<void*> m_idle;
};

void* allocateChunk(size_t bytes)
{
    return bytes == bigChunkBytes ? ChunkPool::instance().take() : ::operator new(bytes);
}

void freeChunk(void* chunk, size_t bytes)
{
    if (bytes == bigChunkBytes)
        ChunkPool::instance().give(chunk);
    else
        ::operator delete(chunk);
}

} // namespace

RowStore::~RowStore()
{
    clear();
}

void RowStore::clear()
{
    for (const Chunk& chunk : m_chunks) {
        std::destroy_n(chunk.values, chunk.constructed);
        freeChunk(chunk.values, sizeof(QVariant) * size_t(chunk.capacity));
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
        auto* values = static_cast<QVariant*>(allocateChunk(sizeof(QVariant) * size_t(capacity)));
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
