// Which lamps reach a draw, and the lamps of draws that join into one: a lamp lights nothing past its
// range, so a joined draw shades each of its pieces as alone while every lamp reaching any of them is in
// its set.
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

// Adds the lamps reaching the next draw (`more`, of which `reaching` reach it in all) to the set
// `picks` of `n`, at most `max`. False, and the set untouched, when the next one reaches more lamps
// than it was given or the two sets do not fit together.
inline bool join_lamps(int* picks, int& n, const int* more, int m, int reaching, int max) {
    if (reaching > m || n > max) return false;
    int count = n;
    for (int k = 0; k < m; k++)
        if (std::find(picks, picks + n, more[k]) == picks + n) count++;
    if (count > max) return false;
    for (int k = 0; k < m; k++)
        if (std::find(picks, picks + n, more[k]) == picks + n) picks[n++] = more[k];
    return true;
}
