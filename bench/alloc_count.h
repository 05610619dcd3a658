// A heap allocation counter for benchmark programs: replaces the global operator new and delete.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_count {
inline std::atomic<long long> allocations{0};
inline long long now() { return allocations.load(std::memory_order_relaxed); }
}  // namespace alloc_count

// Include from exactly one file of a program.
__attribute__((noinline)) void* operator new(std::size_t n) {
    alloc_count::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
__attribute__((noinline)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    alloc_count::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Not inlined: the compiler would otherwise see malloc and free behind new and delete and warn.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
