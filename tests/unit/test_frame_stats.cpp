// The frame statistics line: mean, median and 95th percentile of the frame times, mean counts, the ring.
#include "engine/base/frame_stats.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using nlohmann::json;

json summary_of(const std::vector<double>& times, size_t capacity = 100) {
    FrameStats s;
    s.reset(capacity);
    for (size_t i = 0; i < times.size(); i++) s.add({times[i], int(10 + i), int64_t(1000 * (i + 1)), 2});
    return json::parse(s.json());
}

TEST(FrameStats, SummarisesTheTimesAndCounts) {
    struct Case {
        std::vector<double> times;
        size_t frames;
        double mean, median, p95;
    };
    const Case cases[] = {
        {{5.0}, 1, 5.0, 5.0, 5.0},
        {{4.0, 2.0, 9.0}, 3, 5.0, 4.0, 9.0},  // median of an odd count is the middle one
        {{1.0, 2.0, 3.0, 10.0}, 4, 4.0, 2.5, 10.0},  // of an even count the mean of the two middle ones
        // twenty frames, one slow: the 95th percentile is the nineteenth of the sorted times
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 40}, 20, 3.0, 1.0, 2.0},
    };
    for (const Case& c : cases) {
        json j = summary_of(c.times);
        EXPECT_EQ(j["frames"], c.frames);
        EXPECT_NEAR(j["mean_ms"].get<double>(), c.mean, 0.006);
        EXPECT_NEAR(j["median_ms"].get<double>(), c.median, 0.006);
        EXPECT_NEAR(j["p95_ms"].get<double>(), c.p95, 0.006);
        EXPECT_EQ(j["ui_draw_calls"], 2);
    }
    json three = summary_of({1.0, 1.0, 1.0});
    EXPECT_EQ(three["draw_calls"], 11);  // (10 + 11 + 12) / 3
    EXPECT_EQ(three["triangles"], 2000);  // (1000 + 2000 + 3000) / 3
}

TEST(FrameStats, KeepsOnlyTheNewestFramesAndStartsEmpty) {
    json ring = summary_of({100.0, 100.0, 1.0, 2.0, 3.0}, 3);
    EXPECT_EQ(ring["frames"], 3);
    EXPECT_NEAR(ring["mean_ms"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(ring["triangles"], 4000);  // the last three frames: 3000, 4000, 5000

    json empty = summary_of({});
    EXPECT_EQ(empty["frames"], 0);
    EXPECT_EQ(empty["draw_calls"], 0);
    EXPECT_EQ(empty["mean_ms"], 0.0);
    // the line's keys, in the order the command line prints them
    const std::string line = FrameStats().json();
    EXPECT_EQ(line.rfind("{\"frames\":0,\"mean_ms\":", 0), 0u) << line;
    EXPECT_NE(line.find("\"p95_ms\":0.00,\"draw_calls\":0,\"triangles\":0,\"ui_draw_calls\":0}"), std::string::npos)
        << line;
}

}  // namespace
