// Culling against the camera's view: nothing the camera sees is ever dropped, and a flat chunk just
// past the edge of the view is dropped though its sphere reaches into it.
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

}  // namespace
