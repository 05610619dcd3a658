// Textures from RGBA8 pixels in memory.
#include "engine/render/texture.h"
#include "engine/base/log.h"
#include <string>

// Checks the size and byte count of raw RGBA8 pixels and hands them over as a new shared texture,
// or null when either side is not positive.
std::shared_ptr<Texture> Texture::from_rgba(int w, int h, std::vector<uint8_t> pixels) {
    if (w <= 0 || h <= 0) {
        log_line("Render", "texture of size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
        return nullptr;
    }
    size_t want = size_t(w) * size_t(h) * 4;
    if (pixels.size() != want) {
        log_line("Render",
                 "texture pixels: " + std::to_string(pixels.size()) + " bytes for " + std::to_string(want) +
                     ", the rest filled white");
        // A short buffer gains opaque white pixels; one that is too long is cut to `want`.
        pixels.resize(want, 255);
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->rgba = std::move(pixels);
    t->revision = 1;
    return t;
}
