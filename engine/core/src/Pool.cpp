// Blocks of one size from one pool: what is made together of one size sits side by side.
#include "Pool.h"

#include <array>
#include <new>

namespace ash {

#if defined(__SANITIZE_ADDRESS__)
#define ASH_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASH_POOLED 0
#endif
#endif
#ifndef ASH_POOLED
#define ASH_POOLED 1  // the address sanitizer sees each block on its own instead
#endif

namespace {
constexpr std::size_t kGrain = 16;           // sizes are rounded up to this
constexpr std::size_t kLargest = 1024;       // larger blocks come from the heap as they are
constexpr std::size_t kChunk = 64 * 1024;    // a pool grows by this much at a time

struct Pool {
    void* free = nullptr;  // freed blocks, linked through their first word
    char* next = nullptr;  // the unused rest of the newest chunk
    char* end = nullptr;
};
// One thread makes and frees objects. The pools live as long as the process: objects of
// static fixtures go after every other static has, and their blocks must still be there.
using Pools = std::array<Pool, kLargest / kGrain + 1>;
Pools& pools(PoolFamily family) {
    static auto* p = new std::array<Pools, std::size_t(PoolFamily::Count)>();
    return (*p)[std::size_t(family)];
}
}  // namespace

void* poolAllocate(PoolFamily family, std::size_t size) {
    if (!ASH_POOLED || size > kLargest) return ::operator new(size);
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    Pool& pool = pools(family)[cls];
    if (void* p = pool.free) {
        pool.free = *static_cast<void**>(p);
        return p;
    }
    const std::size_t block = cls * kGrain;
    if (std::size_t(pool.end - pool.next) < block) {
        pool.next = static_cast<char*>(::operator new(kChunk));
        pool.end = pool.next + kChunk;
    }
    void* p = pool.next;
    pool.next += block;
    return p;
}

void poolFree(PoolFamily family, void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!ASH_POOLED || size > kLargest) {
        ::operator delete(p);  // unsized: clang leaves sized deallocation off by default
        return;
    }
    Pool& pool = pools(family)[(size + kGrain - 1) / kGrain];
    *static_cast<void**>(p) = pool.free;
    pool.free = p;
}

}  // namespace ash
