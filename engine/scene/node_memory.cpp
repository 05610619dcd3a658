// Free lists of node-sized blocks, by size class; the heap serves what is bigger than the classes.
#include "engine/scene/node_memory.h"
#include <cstdint>

// A sanitizer build hands every block to the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define NODE_MEMORY_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODE_MEMORY_DIRECT 1
#endif
#endif

#ifndef NODE_MEMORY_DIRECT
namespace {
constexpr std::size_t GRAIN = 16;  // what the heap's own blocks are aligned to
constexpr std::size_t CLASSES = 256;  // up to 4 KiB; bigger nodes are rare and long-lived
struct Free {
    Free* next;
};
Free* heads[CLASSES + 1] = {};
std::size_t class_of(std::size_t n) { return (n + GRAIN - 1) / GRAIN; }
}  // namespace
#endif

namespace node_memory {

void* take(std::size_t n) {
#ifndef NODE_MEMORY_DIRECT
    const std::size_t c = class_of(n ? n : 1);
    if (c <= CLASSES) {
        if (Free* f = heads[c]) {
            heads[c] = f->next;
            return f;
        }
        return ::operator new(c* GRAIN);
    }
#endif
    return ::operator new(n);
}

void give(void* p, std::size_t n) noexcept {
    if (!p) return;
#ifndef NODE_MEMORY_DIRECT
    const std::size_t c = class_of(n ? n : 1);
    if (c <= CLASSES) {
        Free* f = static_cast<Free*>(p);
        f->next = heads[c];
        heads[c] = f;
        return;
    }
#endif
    (void)n;
    ::operator delete(p);
}

}  // namespace node_memory
