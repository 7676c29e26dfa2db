#pragma once

#include <cstddef>
#include <new>

namespace db {

// Large blocks of memory (a megabyte and more, in powers of two) that outlive
// their owner: the row storage of a long result set read again (a list
// reopened, the next large query) reuses their pages instead of having the
// kernel fault fresh ones in. At most 256 MB of idle blocks are kept; what
// goes beyond is returned to the system at once.
class LargeBlocks {
public:
    static constexpr std::size_t minimum = std::size_t(1) << 20;

    // The size a request of `bytes` is served with (unchanged below minimum).
    static std::size_t rounded(std::size_t bytes);
    // Below minimum these are plain operator new and delete.
    static void* take(std::size_t bytes);
    static void give(void* block, std::size_t bytes) noexcept;
    // Bytes of the blocks kept idle for reuse.
    static std::size_t idleBytes();
    static constexpr std::size_t maxIdleBytes = std::size_t(256) << 20;
};

// For containers whose buffers grow large, such as a dataset's row list.
template <class T> struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <class U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(LargeBlocks::take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { LargeBlocks::give(p, n * sizeof(T)); }

    template <class U> bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace db
