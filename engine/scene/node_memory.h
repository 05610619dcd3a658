// Memory of a few freed nodes per size class kept for the next node of that class, so a step that makes and
// frees a few (a damage popup, a toast) stops going to the heap once the game has run a while.
#pragma once
#include <cstddef>
#include <new>

namespace node_memory {
// A block of at least n bytes, aligned for any node; from the kept ones of its class when there are.
void* take(std::size_t n);
// Gives back a block from take(n), the same n.
void give(void* p, std::size_t n) noexcept;

// For the containers the scene keeps per node (the id registry): single elements recycled.
template <class T>
struct Recycling {
    using value_type = T;
    Recycling() = default;
    template <class U>
    Recycling(const Recycling<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(n == 1 ? take(sizeof(T)) : ::operator new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1) give(p, sizeof(T));
        else ::operator delete(p);
    }
    template <class U>
    bool operator==(const Recycling<U>&) const noexcept {
        return true;
    }
};
}  // namespace node_memory
