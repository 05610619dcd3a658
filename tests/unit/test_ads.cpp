// The ad service and its rewards: what reaches an SDK, and the bonus wood that lands once per request.
#include "game/shell/ads.h"
#include "spine_fixture.h"
#include <vector>

namespace {

// Plays the part of a real ad SDK. It keeps the setup arguments and each placement it is asked to
// show in plain fields, and the test sets `loaded` to say whether a video is ready. It has no way
// to report a finished video, so a grant counted in the test could come from the service alone.
struct FakeSdk : RewardedAdSdk {
    bool loaded = false;
    std::string key;
    bool testing = false;
    std::vector<std::string> shown;
    void initialize(const std::string& app_key, bool test_mode) override {
        key = app_key;
        testing = test_mode;
    }
    bool is_rewarded_loaded() override { return loaded; }
    void show_rewarded(const std::string& placement) override { shown.push_back(placement); }
};

}  // namespace

TEST(Ads, OnlyALoadedVideoReachesTheSdkAndTheServiceNeverGrants) {
    AdsManager ads;
    int grants = 0;
    ads.show_rewarded([&] { grants++; }, "revive");  // no SDK: the line is written, nothing else
    EXPECT_FALSE(ads.rewarded_callback());

    // The raw pointer is taken before ownership moves into the service, so the fake's fields stay
    // readable. It would dangle if the second start below replaced this SDK.
    auto owned = std::make_unique<FakeSdk>();
    FakeSdk* sdk = owned.get();
    ads.start_with_sdk(std::move(owned));
    EXPECT_EQ(sdk->key, AdsManager::APP_KEY);
    EXPECT_TRUE(sdk->testing);
    ads.start_with_sdk(std::make_unique<FakeSdk>());  // the first SDK stays for the run
    ads.show_rewarded([&] { grants++; });
    EXPECT_TRUE(sdk->shown.empty()) << "no video loaded";
    EXPECT_FALSE(ads.rewarded_callback());

    sdk->loaded = true;
    ads.show_rewarded([&] { grants++; }, "bonus_wood");
    // Exactly one entry also shows that the two earlier requests were dropped, not queued until a
    // video was ready.
    EXPECT_EQ(sdk->shown, std::vector<std::string>{"bonus_wood"});
    ASSERT_TRUE(ads.rewarded_callback());
    EXPECT_EQ(grants, 0) << "the callback is stored, not called";
}

TEST_F(SpineTest, BonusWoodLandsOncePerPressEvenInAFullBag) {
    game->start_fresh_world();
    game->inventory.clear();
    const char* kinds[] = {"stone", "pelt",   "fang",     "iron_ore", "crystal",  "rumput",
                           "daun",  "kain",   "raw_meat", "kotoran",  "air_laut", "air_tawar",
                           "garam", "cacing", "bambu",    "tali",     "bulu",     "telur"};
    // Stops at the capacity the game reports; the 18 names are the upper limit. Wood is not among
    // them, so its count starts at zero.
    for (const char* id : kinds) {
        if (int(game->inventory.size()) >= game->_bag_capacity()) break;
        game->inventory.set(id, 1);
    }
    ASSERT_EQ(int(game->inventory.size()), game->_bag_capacity());
    ASSERT_FALSE(game->_can_fit("wood"));

    // With 60 steps to the second, 1.2 s is 72 steps. The first grant falls due at step 72 and is
    // checked at 75; the second, pressed at step 30, falls due at 102 and is checked at 105.
    game->_on_btn_bonus_wood_pressed();
    step(30);
    game->_on_btn_bonus_wood_pressed();  // within the wait: a second, independent request
    EXPECT_EQ(game->inventory.get("wood"), 0);
    step(45);
    EXPECT_EQ(game->inventory.get("wood"), 5) << "the first grant, 1.2 s after its press";
    step(30);
    EXPECT_EQ(game->inventory.get("wood"), 10);
    step(200);
    EXPECT_EQ(game->inventory.get("wood"), 10) << "each grant only once";
    EXPECT_EQ(game->last_toast.text, "Bonus iklan: +5 Kayu!");
    EXPECT_EQ(game->last_toast.color, "#34d399");
}

TEST_F(SpineTest, BonusWoodIsIgnoredOutsidePlay) {
    ASSERT_EQ(game->state, MainSurvival::MENU);
    game->_on_btn_bonus_wood_pressed();
    // Two seconds, well past the 1.2 s wait, so a grant that was merely late would show up here.
    step(120);
    EXPECT_EQ(game->inventory.get("wood"), 0);
    EXPECT_NE(game->last_toast.text, "Iklan berhadiah (SIMULASI) diputar... bonus kayu sebentar lagi!");
}
