// Far grass and flowers thin out: the share kept by distance, the copies a draw may skip, no popping.
#include "engine/render/thinning.h"
#include <gtest/gtest.h>

namespace {

// Checks how scattered copies thin out with distance. thin_band turns the follow distance into a
// start and an end, thin_keep gives the share kept at a distance, and thin_scale sizes a copy from
// that share and its rank between 0 and 1. thin_draw_count must agree with both, so that a draw
// leaves off only the tail of its copies.
TEST(Thinning, TheBandFollowsTheZoomAndKeepsAFloor) {
    for (float follow : {7.0f, 16.0f, 32.0f}) {
        const ThinBand band = thin_band(follow);
        EXPECT_FLOAT_EQ(band.start, follow + THIN_FROM);
        EXPECT_FLOAT_EQ(thin_keep(band, 0.0f), 1.0f);
        EXPECT_FLOAT_EQ(thin_keep(band, band.start), 1.0f);
        EXPECT_FLOAT_EQ(thin_keep(band, band.end + 100.0f), THIN_FLOOR);
        float last = 1.0f;
        for (float d = 0.0f; d < band.end + 10.0f; d += 0.25f) {
            const float keep = thin_keep(band, d);
            EXPECT_LE(keep, last + 1e-6f) << d;
            last = keep;
        }
    }
}

TEST(Thinning, ADrawSkipsOnlyCopiesThatShowNowhereInIt) {
    const ThinBand band = thin_band(16.0f);
    for (int count : {1, 2, 7, 50, 333})
        for (float nearest = 0.0f; nearest < band.end + 20.0f; nearest += 1.5f) {
            // Copy i has rank (i + 0.5) / count, so two copies have ranks 0.25 and 0.75, and the
            // later one goes first.
            const int n = thin_draw_count(band, count, nearest);
            ASSERT_GE(n, 0);
            ASSERT_LE(n, count);
            if (nearest <= band.start) { EXPECT_EQ(n, count) << "before the band every copy is drawn"; }
            // The last drawn copy still shows at the nearest point, and none past it shows farther off.
            if (n > 0) {
                EXPECT_GT(thin_scale(thin_keep(band, nearest), (float(n - 1) + 0.5f) / float(count)), 0.0f)
                    << count << " copies, " << nearest << " m";
            }
            for (int i = n; i < count; i++)
                for (float d = nearest; d < band.end + 30.0f; d += 0.5f)
                    ASSERT_EQ(thin_scale(thin_keep(band, d), (float(i) + 0.5f) / float(count)), 0.0f)
                        << "copy " << i << " of " << count << " at " << d << " m";
        }
}

TEST(Thinning, EachCopyShrinksAwayOverMetresNotAtOnce) {
    const ThinBand band = thin_band(16.0f);
    for (float rank : {0.35f, 0.5f, 0.75f, 0.999f}) {
        float whole = -1.0f, gone = -1.0f;
        for (float d = 0.0f; d < band.end; d += 0.05f) {
            const float s = thin_scale(thin_keep(band, d), rank);
            if (whole < 0.0f && s < 0.9f) whole = d;
            if (gone < 0.0f && s < 0.1f) gone = d;
        }
        // A threshold that was not reached leaves -1 here, so this also fails when the copy did
        // not shrink at all.
        ASSERT_GE(whole, band.start) << rank;
        ASSERT_GT(gone, whole) << rank;
        EXPECT_GT(gone - whole, 1.5f) << "rank " << rank << " pops";
    }
    EXPECT_EQ(thin_scale(thin_keep(band, band.end + 50.0f), 0.1f), 1.0f) << "below the floor a copy always stands";
}

}  // namespace
