// Lamps and the draws they reach: the box test of a flat chunk, and which draws may join into one.
#include "engine/render/lamp_reach.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// The nearest point of the box to the lamp, found by sampling the box densely.
float sampled_distance(glm::vec3 lamp, glm::vec3 centre, glm::vec3 extent) {
    float best = 1e30f;
    const int n = 24;
    for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++)
            for (int k = 0; k <= 2; k++) {
                const glm::vec3 t(float(i) / n, float(k) / 2.0f, float(j) / n);
                best = std::min(best, glm::length(centre - extent + 2.0f * extent * t - lamp));
            }
    return best;
}

TEST(LampReach, AFlatChunkIsReachedExactlyWhereItsBoxIs) {
    // A 24 m chunk of ground, 0.4 m thick: its sphere reaches 17 m from the centre, its box 12.
    const glm::vec3 centre(36.0f, 1.0f, -12.0f), extent(12.0f, 0.2f, 12.0f);
    const float radius = glm::length(extent);
    const float range = 4.0f;
    int reached = 0, missed = 0;
    for (float x = -20.0f; x <= 20.0f; x += 1.3f)
        for (float z = -20.0f; z <= 20.0f; z += 1.3f)
            for (float y : {0.0f, 2.5f, 4.5f}) {
                const glm::vec3 lamp = centre + glm::vec3(x, y, z);
                const float d = sampled_distance(lamp, centre, extent);
                const bool reaches = lamp_overlap(lamp, range, centre, radius, extent) > 0.0f;
                SCOPED_TRACE(testing::Message() << "lamp at " << x << ", " << y << ", " << z);
                // Never says no where it lights a point of the ground (that would drop its light) ...
                if (d < range - 0.01f) { EXPECT_TRUE(reaches); }
                // ... and says no wherever the ground is out of its reach, though the sphere is not.
                if (d > range + 0.8f) { EXPECT_FALSE(reaches); }
                (reaches ? reached : missed)++;
            }
    EXPECT_GT(reached, 0);
    EXPECT_GT(missed, 0);
}

TEST(LampReach, WithoutABoxTheSphereDecides) {
    const glm::vec3 centre(0.0f);
    EXPECT_GT(lamp_overlap({4.5f, 0, 0}, 4.0f, centre, 1.0f, glm::vec3(0.0f)), 0.0f);
    EXPECT_LT(lamp_overlap({5.5f, 0, 0}, 4.0f, centre, 1.0f, glm::vec3(0.0f)), 0.0f);
}

TEST(LampReach, DrawsJoinOnlyWhenTheSameLampsReachThemAll) {
    struct Case {
        const char* what;
        std::vector<int> own, next;
        int next_reaching;  // lamps reaching the next draw in all, also those it was not given
        bool joins;
    };
    const Case cases[] = {
        {"no lamps on either", {}, {}, 0, true},
        {"the same lamps, nearest first from each", {4, 1, 7}, {7, 4, 1}, 3, true},
        {"a lamp more on the next one", {4, 1}, {4, 1, 2}, 3, false},
        {"a lamp less on the next one", {4, 1, 2}, {4, 1}, 2, false},
        {"as many, but another lamp", {4, 1}, {4, 2}, 2, false},
        {"the next one was given only its nearest eight", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(join_lamps(c.own.data(), int(c.own.size()), c.next.data(), int(c.next.size()), c.next_reaching),
                  c.joins);
    }
}

}  // namespace
