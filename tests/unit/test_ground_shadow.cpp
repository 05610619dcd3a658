// Ground left out of the sun's shadow pass: the steepest face of a piece, and when it can shade.
#include "engine/render/ground_shadow.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

// Checks two functions that together decide whether a piece of ground can be left out of the sun's
// shadow pass. steepest_face finds the largest tilt in a mesh, and ground_can_shade compares that
// tilt with the height of the sun. The first is tested on single triangles of known slope, the
// second against a slow ray march over bumpy ground, which finds out independently whether a
// shadow falls.
constexpr float DEG = 3.14159265f / 180.0f;

// Gives a unit vector toward the sun: at elevation 0 it lies level, at 90 it points straight up
// along y.
glm::vec3 sun_at(float elevation_deg, float azimuth_deg = 30.0f) {
    const float e = elevation_deg * DEG, a = azimuth_deg * DEG;
    return {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)};
}

TEST(GroundShadow, SteepestFaceOfOneTriangle) {
    struct Case {
        const char* what;
        glm::vec3 a, b, c;
        float degrees;
    };
    const float r = std::tan(30.0f * DEG);
    // The order of the corners decides which way a face looks: the level triangle and the overhang
    // have the same corners, with two of them swapped, and give 0 and 180 degrees. The sliver's
    // corners lie on one line, so it has no area and no direction.
    const Case cases[] = {
        {"level, counter-clockwise from above", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0f},
        {"a 30 degree ramp rising along x", {0, 0, 0}, {0, 0, 1}, {1, r, 0}, 30.0f},
        {"the same ramp rising along z", {0, 0, 0}, {0, r, 1}, {1, 0, 0}, 30.0f},
        {"a wall", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 90.0f},
        {"an overhang looks down", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 180.0f},
        {"a sliver counts for nothing", {0, 0, 0}, {1, 5, 0}, {2, 10, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Padded like the renderer's vertices: the position is the first three of each stride.
        const float v[15] = {c.a.x, c.a.y, c.a.z, 9, 9, c.b.x, c.b.y, c.b.z, 9, 9, c.c.x, c.c.y, c.c.z, 9, 9};
        const uint32_t idx[3] = {0, 1, 2};
        EXPECT_NEAR(steepest_face(v, 5, idx, 3) / DEG, c.degrees, 0.01f);
    }
}

// Bumpy ground on a grid, as the island's mesh is built: heights at corners, two triangles a cell.
struct Ground {
    int n = 24;
    float cell = 2.0f;
    std::vector<float> h, vertices;
    std::vector<uint32_t> indices;
    explicit Ground(float amplitude) {
        for (int j = 0; j <= n; j++)
            for (int i = 0; i <= n; i++) {
                const float x = float(i) * cell, z = float(j) * cell;
                h.push_back(amplitude *
                            (std::sin(x * 0.31f) * std::cos(z * 0.23f) + 0.5f * std::sin(x * 0.9f + z * 0.7f)));
                vertices.insert(vertices.end(), {x, h.back(), z});
            }
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++) {
                const uint32_t p00 = uint32_t(j * (n + 1) + i), p10 = p00 + 1, p01 = p00 + uint32_t(n + 1),
                               p11 = p01 + 1;
                // Both triangles share the diagonal from p00 to p11 and are wound to face up.
                // height() relies on this same split.
                indices.insert(indices.end(), {p00, p11, p10, p00, p01, p11});
            }
    }
    float height(float x, float z) const {  // on the triangles
        const float fx = x / cell, fz = z / cell;
        // Held to the last cell, so that a point on the far edge does not read past the grid.
        const int i = std::min(int(fx), n - 1), j = std::min(int(fz), n - 1);
        const float u = fx - float(i), w = fz - float(j);
        const float h00 = h[size_t(j * (n + 1) + i)], h10 = h[size_t(j * (n + 1) + i + 1)];
        const float h01 = h[size_t((j + 1) * (n + 1) + i)], h11 = h[size_t((j + 1) * (n + 1) + i + 1)];
        // Picks the triangle by the side of the diagonal. With u = 0.75 and w = 0.25 the path goes
        // from h00 along x to h10, then along z to h11.
        return u >= w ? h00 + u * (h10 - h00) + w * (h11 - h10) : h00 + w * (h01 - h00) + u * (h11 - h01);
    }
    // Whether any ground point's ray toward the sun dips under the ground again.
    bool shades_itself(glm::vec3 to_sun) const {
        const float size = float(n) * cell;
        for (float z = 0.5f; z < size; z += 0.7f)
            for (float x = 0.5f; x < size; x += 0.7f) {
                // Lifted a little, and with the same margin in the comparison below, so that
                // rounding does not make a point shade itself.
                glm::vec3 p(x, height(x, z) + 1e-3f, z);
                for (float t = 0.05f;; t += 0.05f) {
                    const glm::vec3 q = p + to_sun * t;
                    if (q.x < 0.0f || q.z < 0.0f || q.x >= size || q.z >= size) break;
                    if (q.y < height(q.x, q.z) - 1e-3f) return true;
                }
            }
        return false;
    }
};

TEST(GroundShadow, GroundShadesOnlyWhenTheSunIsLowerThanItsSteepestFace) {
    for (float amplitude : {0.6f, 1.5f, 3.0f}) {
        SCOPED_TRACE(amplitude);
        const Ground g(amplitude);
        const float steepest = steepest_face(g.vertices.data(), 3, g.indices.data(), g.indices.size());
        // The bounds keep the two suns meaningful: 2 degrees lies below the steepest face, and one
        // degree above it stays under 86, so the rays still leave the grid.
        ASSERT_GT(steepest, 5.0f * DEG);
        ASSERT_LT(steepest, 85.0f * DEG);
        for (float azimuth : {0.0f, 100.0f, 215.0f}) {
            const glm::vec3 above = sun_at(steepest / DEG + 1.0f, azimuth), low = sun_at(2.0f, azimuth);
            EXPECT_FALSE(ground_can_shade(steepest, above));
            EXPECT_FALSE(g.shades_itself(above)) << "left out, yet it would have shaded";
            EXPECT_TRUE(ground_can_shade(steepest, low));
            EXPECT_TRUE(g.shades_itself(low)) << "a low sun should find a shadow here";
        }
    }
}

}  // namespace
