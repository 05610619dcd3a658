// A texture made from RGBA8 pixels in memory (noise maps, normal maps, decoded images).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    bool mipmaps = true;
    bool repeat = true;
    bool filter = true;
    uint32_t revision = 0;  // bump after changing the pixels so the renderer uploads again
    mutable std::shared_ptr<void> render_data;  // owned by the renderer

    static std::shared_ptr<Texture> from_rgba(int w, int h, std::vector<uint8_t> pixels);
};
