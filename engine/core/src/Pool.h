#pragma once
// Pooled storage for the scene's many small things of few sizes (components, objects, life
// tokens). Blocks of one size come from one pool, so what is walked every frame lies together.
// One thread only; the pools are never given back.
#include <cstddef>

namespace ash {

// Each family has pools of its own, so objects do not sit between the components walked together.
enum class PoolFamily { Components, Objects, Tokens, Count };

void* poolAllocate(PoolFamily family, std::size_t size);
void poolFree(PoolFamily family, void* p, std::size_t size) noexcept;

// For std::allocate_shared of life tokens.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(PoolFamily::Tokens, n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { poolFree(PoolFamily::Tokens, p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};

}  // namespace ash
