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
// Blocks of 16 c + 8 bytes: what the heap hands out for any size in the class anyway (its chunks
// grow by 16 and keep 8 of their own), so keeping the class costs no memory.
constexpr std::size_t GRAIN = 16, EDGE = 8;
constexpr std::size_t CLASSES = 256;  // up to 4 KiB; bigger nodes are rare and long-lived
// A few per class serve what comes and goes in play (popups, toasts); a world taken down goes back
// to the heap, which hands the next world's nodes out close together again.
constexpr unsigned KEEP = 64;
struct Free {
    Free* next;
};
Free* heads[CLASSES + 1] = {};
unsigned kept[CLASSES + 1] = {};
std::size_t class_of(std::size_t n) { return n <= EDGE ? 0 : (n - EDGE + GRAIN - 1) / GRAIN; }
std::size_t block_of(std::size_t c) { return c * GRAIN + EDGE; }
}  // namespace
#endif

namespace node_memory {

void* take(std::size_t n) {
#ifndef NODE_MEMORY_DIRECT
    const std::size_t c = class_of(n);
    if (c <= CLASSES) {
        if (Free* f = heads[c]) {
            heads[c] = f->next;
            kept[c]--;
            return f;
        }
        return ::operator new(block_of(c));
    }
#endif
    return ::operator new(n);
}

void give(void* p, std::size_t n) noexcept {
    if (!p) return;
#ifndef NODE_MEMORY_DIRECT
    const std::size_t c = class_of(n);
    if (c <= CLASSES) {
        if (kept[c] >= KEEP) {
            ::operator delete(p);
            return;
        }
        Free* f = static_cast<Free*>(p);
        f->next = heads[c];
        heads[c] = f;
        kept[c]++;
        return;
    }
#endif
    (void)n;
    ::operator delete(p);
}

}  // namespace node_memory
