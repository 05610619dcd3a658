// Grass and flowers thin out with distance: past a band beyond the followed point, a stable share of
// each chunk's copies shrinks into its roots, copy by copy as the camera draws away, so nothing pops.
// The vertex shader runs the same sums; a draw skips the copies that cannot show anywhere in it.
#pragma once
#include <algorithm>
#include <cmath>

struct ThinBand {
    float start = 0.0f, end = 0.0f;
};

constexpr float THIN_FROM = 14.0f, THIN_TO = 60.0f;  // metres past the followed point
constexpr float THIN_FLOOR = 0.3f;  // the share of copies still standing far off
constexpr float THIN_SOFT = 0.1f;  // of that share: how gradually one copy shrinks away

// The band follows the camera's zoom, so the same ground looks the same from every distance.
inline ThinBand thin_band(float follow_distance) { return {follow_distance + THIN_FROM, follow_distance + THIN_TO}; }

// The share of copies kept at this distance: 1 up to the band, THIN_FLOOR past it.
inline float thin_keep(const ThinBand& band, float distance) {
    float t = std::clamp((distance - band.start) / std::max(band.end - band.start, 1e-3f), 0.0f, 1.0f);
    return 1.0f - (1.0f - THIN_FLOOR) * t * t * (3.0f - 2.0f * t);
}

// How much of the copy of rank `rank` (0 to 1 within its chunk) shows: 1 whole, 0 gone. Before the
// band every copy stands whole.
inline float thin_scale(float keep, float rank) {
    return std::clamp((keep * (1.0f + THIN_SOFT) - rank) / THIN_SOFT, 0.0f, 1.0f);
}

// Copies a chunk of `count` must draw when its nearest copy is `nearest` metres off: those past it
// are gone everywhere in the chunk. Rank of copy i is (i + 0.5) / count.
inline int thin_draw_count(const ThinBand& band, int count, float nearest) {
    const float keep = thin_keep(band, std::max(nearest, 0.0f));
    return std::clamp(int(std::ceil(keep * (1.0f + THIN_SOFT) * float(count) - 0.5f)), 0, count);
}
