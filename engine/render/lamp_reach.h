// Which lamps reach a draw, and whether draws can join into one: a lamp lights nothing past its range,
// so a joined draw shades each of its pieces as alone when the same lamps reach them all.
#pragma once
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <algorithm>

// How far a lamp's reach extends past the nearest point of the bounds (a sphere, and when `extent`
// is not zero also the box of that half size about the centre); it reaches them when positive.
inline float lamp_overlap(glm::vec3 lamp, float range, glm::vec3 centre, float radius, glm::vec3 extent) {
    const float sphere = range - (glm::length(lamp - centre) - radius);
    if (extent == glm::vec3(0.0f)) return sphere;
    // A flat chunk of ground is far tighter in its box than in its sphere.
    const float box = range - glm::length(glm::max(glm::abs(lamp - centre) - extent, glm::vec3(0.0f)));
    return std::min(sphere, box);
}

// Whether the next draw (given `more`, of which `reaching` reach it in all) can join a draw lit by the
// set `picks` of `n`: only when it is reached by the same lamps. A lamp in the set that does not reach a
// piece would change nothing there, but a software rasteriser would still pay for it at every pixel.
inline bool join_lamps(const int* picks, int n, const int* more, int m, int reaching) {
    if (reaching > m || m != n) return false;
    for (int k = 0; k < m; k++)
        if (std::find(picks, picks + n, more[k]) == picks + n) return false;
    return true;
}
