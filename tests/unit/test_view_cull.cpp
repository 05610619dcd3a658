// Culling against the camera's view: nothing the camera sees is ever dropped, a flat chunk just past
// the edge of the view is dropped though its sphere reaches into it, a box carried by a node's
// transform is held by the box the culling gives it, and the camera is never nearer to a chunk than
// its nearest distance says.
#include "engine/render/view_cull.h"
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <cmath>
#include <random>

namespace {

glm::mat4 camera(glm::vec3 eye, float yaw_deg, float pitch_deg, float fov_deg) {
    const float yaw = glm::radians(yaw_deg), pitch = glm::radians(pitch_deg);
    const glm::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    return glm::perspective(glm::radians(fov_deg), 16.0f / 9.0f, 0.05f, 600.0f) *
        glm::lookAt(eye, eye + dir, glm::vec3(0, 1, 0));
}

// Whether any of a dense set of the box's points lands on screen.
bool sampled_visible(const glm::mat4& view_proj, glm::vec3 c, glm::vec3 e) {
    const int n = 8;
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            for (int k = 0; k <= 2; k++) {
                const glm::vec3 t(float(i) / n, float(k) / 2.0f, float(j) / n);
                const glm::vec4 p = view_proj * glm::vec4(c - e + 2.0f * e * t, 1.0f);
                if (p.w > 0.0f && std::fabs(p.x) <= p.w && std::fabs(p.y) <= p.w && std::fabs(p.z) <= p.w) return true;
            }
    return false;
}

TEST(ViewCull, NeverDropsABoxItSees) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    int seen = 0, dropped = 0;
    for (int view = 0; view < 60; view++) {
        const glm::vec3 eye(u(rng) * 80.0f - 40.0f, 2.0f + u(rng) * 25.0f, u(rng) * 80.0f - 40.0f);
        const glm::mat4 vp = camera(eye, u(rng) * 360.0f, -10.0f - u(rng) * 75.0f, 35.0f + u(rng) * 40.0f);
        Frustum f;
        f.from(vp);
        for (int b = 0; b < 150; b++) {
            const glm::vec3 c =
                eye + glm::vec3(u(rng) * 120.0f - 60.0f, u(rng) * 30.0f - 25.0f, u(rng) * 120.0f - 60.0f);
            const glm::vec3 e(0.1f + u(rng) * 12.0f, 0.05f + u(rng) * 5.0f, 0.1f + u(rng) * 12.0f);
            const bool kept = f.sees(c, glm::length(e), e);
            if (sampled_visible(vp, c, e)) {
                SCOPED_TRACE(testing::Message() << "view " << view << ", box " << b);
                EXPECT_TRUE(kept);
            }
            (kept ? seen : dropped)++;
        }
    }
    EXPECT_GT(seen, 0);
    EXPECT_GT(dropped, 0);
}

TEST(ViewCull, AFlatChunkJustPastTheViewIsDroppedThoughItsSphereReachesIn) {
    // The game's view from above and south, looking north and down; chunks of ground 24 m across.
    const glm::mat4 vp = camera({0.0f, 14.0f, 10.0f}, 0.0f, -55.0f, 50.0f);
    Frustum f;
    f.from(vp);
    int box_only = 0;
    for (int gx = -6; gx <= 6; gx++)
        for (int gz = -6; gz <= 6; gz++) {
            const glm::vec3 c(float(gx) * 24.0f, 0.0f, float(gz) * 24.0f), e(12.0f, 0.2f, 12.0f);
            const float r = glm::length(e);
            SCOPED_TRACE(testing::Message() << "chunk " << gx << ", " << gz);
            if (sampled_visible(vp, c, e)) {
                EXPECT_TRUE(f.sees(c, r, e));
            } else if (f.sees(c, r) && !f.sees(c, r, e)) box_only++;
        }
    EXPECT_GT(box_only, 0);
}

TEST(ViewCull, ACarriedBoxHoldsEveryCornerAndTouchesEachFace) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int n = 0; n < 200; n++) {
        // Turned about any axis, scaled unevenly, sheared a little, moved.
        const glm::vec3 axis = glm::normalize(glm::vec3(u(rng), u(rng), u(rng)) + glm::vec3(0.0f, 0.01f, 0.0f));
        glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(u(rng), u(rng), u(rng)) * 50.0f);
        world = glm::rotate(world, u(rng) * 3.2f, axis);
        world = glm::scale(world, glm::vec3(1.2f + u(rng), 1.2f + u(rng), 1.2f + u(rng)));
        world[1][0] += 0.3f * u(rng);
        const glm::vec3 c(u(rng) * 10.0f, u(rng) * 3.0f, u(rng) * 10.0f);
        const glm::vec3 e(std::fabs(u(rng)) * 12.0f, std::fabs(u(rng)) * 2.0f, std::fabs(u(rng)) * 12.0f);
        const glm::vec3 wc(world * glm::vec4(c, 1.0f)), we = carried_extent(world, e);
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (int k = 0; k < 8; k++) {
            const glm::vec3 corner = c + e * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
            const glm::vec3 p(world * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        SCOPED_TRACE(testing::Message() << "case " << n);
        for (int a = 0; a < 3; a++) {
            EXPECT_NEAR(lo[a], wc[a] - we[a], 1e-3f);
            EXPECT_NEAR(hi[a], wc[a] + we[a], 1e-3f);
        }
    }
}

// Stand-ins switch by how near the camera comes to a chunk: no point held by both the chunk's sphere
// and its box may be nearer than that, and for a box inside its sphere the nearest of its points is
// as near as that. From above, a flat chunk is its height away though its sphere reaches the camera.
TEST(ViewCull, TheNearestDistanceNeverPassesAPointItHoldsAndMeetsTheBox) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int n = 0; n < 300; n++) {
        const glm::vec3 c(u(rng) * 30.0f, u(rng) * 5.0f, u(rng) * 30.0f);
        const glm::vec3 e = glm::abs(glm::vec3(u(rng) * 12.0f, u(rng) * 3.0f, u(rng) * 12.0f)) + 0.05f;
        const bool boxed = n % 3 != 0;  // a third of the cases are spheres alone
        const float r = n % 2 ? glm::length(e) : glm::length(e) * (0.4f + 0.5f * std::fabs(u(rng)));
        const glm::vec3 from(u(rng) * 50.0f, 2.0f + std::fabs(u(rng)) * 25.0f, u(rng) * 50.0f);
        const float d = nearest_distance(from, c, r, boxed ? e : glm::vec3(0.0f));
        SCOPED_TRACE(testing::Message() << "case " << n);
        float nearest = 1e30f;
        for (int k = 0; k < 4000; k++) {
            const glm::vec3 p = c + (boxed ? e : glm::vec3(r)) * glm::vec3(u(rng), u(rng), u(rng));
            if (glm::length(p - c) > r) continue;
            EXPECT_GE(glm::length(p - from), d - 1e-3f);
            nearest = std::min(nearest, glm::length(p - from));
        }
        // The box inside its sphere: its nearest face point, found by clamping, is that near.
        if (boxed && r >= glm::length(e)) {
            const glm::vec3 p = glm::clamp(from, c - e, c + e);
            EXPECT_NEAR(glm::length(p - from), d, 1e-3f);
            EXPECT_LE(d, nearest + 1e-3f);
        }
    }
    // Overhead a flat chunk 24 m across: its sphere reaches past the camera, its top is 9.8 m below.
    const glm::vec3 chunk(0.0f, 1.0f, 0.0f), half(12.0f, 0.2f, 12.0f);
    EXPECT_LT(nearest_distance({3.0f, 11.0f, 2.0f}, chunk, glm::length(half)), 0.0f);
    EXPECT_NEAR(nearest_distance({3.0f, 11.0f, 2.0f}, chunk, glm::length(half), half), 9.8f, 1e-4f);
}

}  // namespace
