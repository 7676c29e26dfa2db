/*
 * Serves requests of at least minimum bytes with blocks rounded up to a power of two, taken from a
 * mutex-guarded pool of idle blocks of exactly that size or freshly allocated (mapped pages on
 * Linux). Smaller requests go straight to operator new and delete. take and give round the byte
 * count the same way, so the size given back picks both the pool list and the length unmapped.
 */
#include "LargeBlocks.h"

#include <QMutex>
#include <bit>
#include <map>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace db {

namespace {

struct Pool {
    QMutex mutex;
    std::map<std::size_t, std::vector<void*>> idle; // by block size
    std::size_t idleBytes = 0;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

void* fresh(std::size_t bytes)
{
#ifdef __linux__
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return block;
#else
    return ::operator new(bytes);
#endif
}

} // namespace

std::size_t LargeBlocks::rounded(std::size_t bytes)
{
    // 1.5 MB is served as 2 MB; exactly 1 MB stays 1 MB.
    return bytes < minimum ? bytes : std::bit_ceil(bytes);
}

// Only a process that already held that much at once keeps its idle blocks.

void* LargeBlocks::take(std::size_t bytes)
{
    if (bytes < minimum)
        return ::operator new(bytes);
    const std::size_t size = rounded(bytes);
    {
        Pool& p = pool();
        QMutexLocker lock(&p.mutex);
        auto found = p.idle.find(size);
        if (found != p.idle.end() && !found->second.empty()) {
            void* block = found->second.back();
            found->second.pop_back();
            p.idleBytes -= size;
            return block;
        }
    }
    // A fresh block is allocated after the lock is released.
    return fresh(size);
}

void LargeBlocks::give(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < minimum) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = rounded(bytes);
    {
        Pool& p = pool();
        QMutexLocker lock(&p.mutex);
        // The cap is checked against the rounded size: with 255 MB idle, a 2 MB block goes back to
        // the system.
        if (p.idleBytes + size <= maxIdleBytes) {
            try {
                p.idle[size].push_back(block);
                p.idleBytes += size;
                return;
            } catch (...) {
                // No room to remember it: it goes back to the system.
            }
        }
    }
#ifdef __linux__
    // Unmapped with the rounded size, the length fresh mapped it with.
    munmap(block, size);
#else
    ::operator delete(block);
#endif
}

std::size_t LargeBlocks::idleBytes()
{
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    return p.idleBytes;
}

} // namespace db
