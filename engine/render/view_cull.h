// What the camera sees, for culling: the six planes of its view.
#pragma once
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <algorithm>

// The half-size, along the world's axes, of the box that holds a box of half-size `extent` carried by
// the linear part of `world`: each world axis takes the reach of every carried axis along it.
inline glm::vec3 carried_extent(const glm::mat4& world, glm::vec3 extent) {
    const glm::mat3 axes(world);
    return glm::mat3(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2])) * extent;
}

// How near a point comes to anything held by both a sphere and (when `extent` is not zero) the box
// of that half-size about the same centre: a flat chunk's sphere reaches far above it, so the box
// tells the camera overhead that all of it is at least its height away.
inline float nearest_distance(glm::vec3 from, glm::vec3 c, float r, glm::vec3 extent = glm::vec3(0.0f)) {
    const float sphere = glm::length(c - from) - r;
    if (extent == glm::vec3(0.0f)) return sphere;
    return std::max(sphere, glm::length(glm::max(glm::abs(from - c) - extent, glm::vec3(0.0f))));
}

struct Frustum {
    glm::vec4 planes[6];

    void from(const glm::mat4& m) {
        glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }

    // A sphere, and when `extent` is not zero the box of that half-size about the same centre,
    // whichever reaches less far toward each plane: a flat chunk's sphere reaches far above and
    // below it, past the bottom of the view when the chunk lies just beyond it.
    bool sees(glm::vec3 c, float r, glm::vec3 extent = glm::vec3(0.0f)) const {
        const bool box = extent != glm::vec3(0.0f);
        for (const auto& p : planes) {
            const glm::vec3 n(p);
            const float reach = box ? std::min(r, glm::dot(glm::abs(n), extent)) : r;
            if (glm::dot(n, c) + p.w < -reach) return false;
        }
        return true;
    }
};
