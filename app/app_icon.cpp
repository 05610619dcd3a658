// The icon: a round sea, a sandy island, one palm and a low sun, with soft edges at any size.
#include "app/app_icon.h"
#include <algorithm>
#include <cmath>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Paints c over dst with coverage a (0..1).
void over(Rgba& dst, Rgba c, float a) {
    a = std::clamp(a * c.a, 0.0f, 1.0f);
    dst.r = dst.r * (1 - a) + c.r * a;
    dst.g = dst.g * (1 - a) + c.g * a;
    dst.b = dst.b * (1 - a) + c.b * a;
    dst.a = dst.a + a * (1 - dst.a);
}

// Coverage of a shape whose signed distance (negative inside) is d, in pixels.
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

}  // namespace

std::vector<uint8_t> draw_app_icon(int size) {
    std::vector<uint8_t> out(size_t(size) * size_t(size) * 4, 0);
    const float s = float(size), px = 1.0f / s;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            const float u = (x + 0.5f) * px, v = (y + 0.5f) * px;  // 0..1, v downward
            Rgba p{0, 0, 0, 0};
            // the round sea: dusk sky above the horizon, teal water below
            const float disc = (std::hypot(u - 0.5f, v - 0.5f) - 0.47f) * s;
            const Rgba sky{0.98f - 0.5f * (0.55f - v), 0.55f + 0.3f * v, 0.45f + 0.2f * v, 1.0f};
            const Rgba sea{0.05f, 0.45f + 0.3f * (1.0f - v), 0.6f, 1.0f};
            over(p, v < 0.55f ? sky : sea, cover(disc));
            // the sun sitting on the horizon
            over(p, Rgba{1.0f, 0.85f, 0.45f, 1.0f},
                 cover((std::hypot(u - 0.68f, v - 0.5f) - 0.11f) * s) * (v < 0.55f ? 1.0f : 0.0f));
            // the island: a flattened sand hill
            const float hill = (std::hypot((u - 0.45f) / 0.32f, (v - 0.66f) / 0.1f) - 1.0f) * 0.1f * s;
            over(p, Rgba{0.96f, 0.83f, 0.55f, 1.0f}, cover(hill));
            // the palm: a leaning trunk and five leaves
            const float tx = 0.42f + (0.62f - v) * 0.25f;
            const float trunk = std::max(std::fabs(u - tx) * s - 0.018f * s, std::max((0.3f - v) * s, (v - 0.62f) * s));
            over(p, Rgba{0.45f, 0.3f, 0.16f, 1.0f}, cover(trunk));
            const float cx = 0.5f, cy = 0.3f;
            for (int k = 0; k < 5; k++) {
                const float ang = -2.6f + k * 0.55f;
                const float lx = cx + std::cos(ang) * 0.13f, ly = cy + std::sin(ang) * 0.09f + 0.03f;
                const float leaf = (std::hypot((u - lx) / 0.13f, (v - ly) / 0.035f) - 1.0f) * 0.035f * s;
                over(p, Rgba{0.1f, 0.55f, 0.25f, 1.0f}, cover(leaf));
            }
            uint8_t* o = &out[(size_t(y) * size_t(size) + size_t(x)) * 4];
            o[0] = uint8_t(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
            o[1] = uint8_t(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
            o[2] = uint8_t(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
            o[3] = uint8_t(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
        }
    return out;
}
