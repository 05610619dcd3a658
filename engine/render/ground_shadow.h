// Ground in the sun's shadow pass: a height field shades nothing (itself or what stands on it) while
// the sun stands higher than its steepest face, since a ray toward the sun then climbs faster than the
// ground under it anywhere along its way; the ground is drawn into the shadow map only when it can.
#pragma once
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The steepest of the triangles, in radians from level (past a right angle for a face that looks
// down, so an overhang always casts). Positions are the first three of every `stride` floats.
inline float steepest_face(const float* vertices, size_t stride, const uint32_t* indices, size_t index_count) {
    float steepest = 0.0f;
    for (size_t t = 0; t + 2 < index_count; t += 3) {
        const float* a = &vertices[size_t(indices[t]) * stride];
        const float* b = &vertices[size_t(indices[t + 1]) * stride];
        const float* c = &vertices[size_t(indices[t + 2]) * stride];
        const glm::vec3 pa(a[0], a[1], a[2]);
        const glm::vec3 n = glm::cross(glm::vec3(b[0], b[1], b[2]) - pa, glm::vec3(c[0], c[1], c[2]) - pa);
        if (glm::dot(n, n) < 1e-12f) continue;  // a sliver has no slope to speak of
        steepest = std::max(steepest, std::atan2(glm::length(glm::vec2(n.x, n.z)), n.y));
    }
    return steepest;
}

inline float sun_elevation(glm::vec3 to_sun) { return std::asin(std::clamp(glm::normalize(to_sun).y, -1.0f, 1.0f)); }

inline bool ground_can_shade(float steepest, glm::vec3 to_sun) { return sun_elevation(to_sun) <= steepest; }
