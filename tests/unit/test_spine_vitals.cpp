// The vitals stage as tables: the night test, body temperature, the cold penalty, the music switch.
#include "spine_fixture.h"
#include <cmath>

// Night wraps round midnight, so it is two ranges joined: from 20.4 on, or before 6.0. The start
// belongs to the night and the end does not, and the rows at 23.99 and 0.0 hold the join at
// midnight. The function is static and needs no game, hence no fixture.
TEST(SpineClock, NightRunsFrom2024To0600) {
    struct Case {
        double t;
        bool night;
    } cases[] = {
        {20.39, false}, {20.4, true}, {23.99, true}, {0.0, true}, {5.999, true}, {6.0, false}, {12.0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MainSurvival::is_night_time(c.t), c.night) << "time " << c.t;
}

// The rules are tried in the order night, rain, cave, plain day, and the first match alone sets
// the change. At night with rain the loss is 0.45, the same as for a dry night, and not 0.45 +
// 0.25. By day the value moves towards 75 from both sides, up by 0.4 or down by 0.2 a second, and
// stops there: 74.9 + 0.4 would be 75.3 and gives 75.0.
TEST_F(SpineTest, BodyTemperatureFollowsTheFirstMatchingRule) {
    struct Case {
        const char* what;
        double start;
        bool night, rain, cave;
        double after_1s;
    } cases[] = {
        {"day, dry, outside, below 75 warms", 70.0, false, false, false, 70.4},
        {"day warming stops at 75", 74.9, false, false, false, 75.0},
        {"day above 75 cools back", 80.0, false, false, false, 79.8},
        {"day at 75 stays", 75.0, false, false, false, 75.0},
        {"night cools", 70.0, true, false, false, 69.55},
        {"night wins over rain", 70.0, true, true, false, 69.55},
        {"night wins over the cave", 70.0, true, false, true, 69.55},
        {"rain by day cools", 70.0, false, true, false, 69.75},
        {"the cave by day cools", 70.0, false, false, true, 69.8},
        {"cooling stops at 0", 0.2, true, false, false, 0.0},
    };
    game->start_fresh_world();
    for (const Case& c : cases) {
        // One game serves all the rows, so each input a rule reads is written again for each row.
        game->suhu = c.start;
        game->is_raining = c.rain;
        // Night reaches the stage as an argument, so noon does not contradict the night rows. It
        // keeps the one-second update far from midnight and the turn of the day.
        game->time_of_day = 12.0;
        vitals(1.0, c.night, c.cave);
        EXPECT_NEAR(game->suhu, c.after_1s, 1e-9) << c.what;
    }
}

// Night costs 1.3 a second, rain adds half of that, 0.65, and a cave takes the penalty away.
// Clothing scales what is left by one minus its warmth: leather gives 1.3 x (1 - 0.4) = 0.78. An
// id the game does not know counts as no warmth, the same as an empty slot.
TEST_F(SpineTest, ColdPenaltyWithoutAFireDependsOnNightRainCaveAndWarmth) {
    struct Case {
        const char* what;
        bool night, rain, cave;
        const char* body;
        double hp_loss_per_s;
    } cases[] = {
        {"dry day", false, false, false, "", 0.0},
        {"night", true, false, false, "", 1.3},
        {"rain by day", false, true, false, "", 0.65},
        {"rainy night", true, true, false, "", 1.95},
        {"night in leather (warmth 0.4)", true, false, false, "baju_kulit", 0.78},
        {"rainy night in the tiger armour", true, true, false, "tiger_armor", 0.0},
        {"night in the cave", true, false, true, "", 0.0},
        {"an unknown body item warms nothing", true, false, false, "no_such_item", 1.3},
    };
    game->start_fresh_world();
    for (const Case& c : cases) {
        // fed below the healing line, warm enough not to be cold, clean enough not to be ill
        game->hp = 50.0;
        game->hunger = game->thirst = 50.0;
        game->suhu = 70.0;
        game->higienitas = 100.0;
        game->is_raining = c.rain;
        game->time_of_day = 12.0;
        game->equipped["body"] = c.body;
        vitals(1.0, c.night, c.cave);
        // The update lasts one second, so the drop from 50 is the rate itself.
        EXPECT_NEAR(50.0 - game->hp, c.hp_loss_per_s, 1e-9) << c.what;
    }
}

TEST_F(SpineTest, MusicSwitchesOnlyWhenTheOtherTrackIsNeeded) {
    struct Case {
        bool tense_before, tense;
        const char* expect_played;
    } cases[] = {
        {false, true, "NightBgmPlayer"},
        {true, false, "BgmPlayer"},
        {true, true, ""},  // already playing: not restarted
        {false, false, ""},
    };
    for (const Case& c : cases) {
        // The first call puts the music into the state before the switch. What it played is then
        // thrown away, so the list read after the second call holds that call's sounds alone.
        game->_update_music(c.tense_before);
        AudioSystem::get().take_played();
        game->_update_music(c.tense);
        auto played = AudioSystem::get().take_played();
        // An empty string stands for no track started, which is the expected result when the mood
        // does not change.
        std::string got = played.empty() ? "" : played.back();
        EXPECT_EQ(got, c.expect_played) << "tense " << c.tense_before << " -> " << c.tense;
        // Exactly one of the two players runs after each call, also in the rows where nothing was
        // started.
        EXPECT_EQ(game->night_bgm_player->is_playing(), c.tense);
        EXPECT_EQ(game->bgm_player->is_playing(), !c.tense);
    }
}

TEST_F(SpineTest, NightfallPlaysTheNightCueAfterTheMusicSwitch) {
    game->start_fresh_world();
    // 20.4 is the first moment that counts as night, and the new world has not yet seen one, so
    // this single step is the nightfall.
    game->time_of_day = 20.4;
    AudioSystem::get().take_played();
    step();
    auto played = AudioSystem::get().take_played();
    // The exact count matters before the indexing below, and it also shows that the step starts no
    // other sound.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "NightBgmPlayer");
    EXPECT_EQ(played[1], "SfxNight");
    step(60);
    for (auto& p : AudioSystem::get().take_played()) EXPECT_NE(p, "SfxNight") << "nightfall is once a night";
}

TEST_F(SpineTest, HealingNeverLiftsHealthFromZero) {
    // A bite outside the update left hp at 0; a well-fed body must still die at the next step.
    game->start_fresh_world();
    // With healing first, a small gain would lift hp above zero and the death test would pass the
    // body by. The exact zero below shows that nothing was added.
    game->hp = 0.0;
    step();
    EXPECT_EQ(game->state, MainSurvival::DEAD);
    EXPECT_EQ(game->hp, 0.0);
}

TEST_F(SpineTest, HealingStopsAtAHundred) {
    game->start_fresh_world();
    game->hp = 99.9;
    step(60);
    // An exact comparison: healing covers the missing 0.1 within the second and is cut at 100,
    // with no overshoot left in the value.
    EXPECT_EQ(game->hp, 100.0);
}

TEST_F(SpineTest, APendingRescueEndsTheVitalsStageAtMidnight) {
    game->start_fresh_world();
    game->rescue_pending = true;
    // Close enough to midnight for one step to cross it. The day is counted first, then the
    // pending rescue ends the stage, so hunger keeps its exact 50.
    game->time_of_day = 23.9999;
    game->hunger = 50.0;
    step();
    EXPECT_EQ(game->day_count, 2);
    EXPECT_EQ(game->hunger, 50.0) << "drains do not run in the victory step";
}

TEST_F(SpineTest, DayHundredReminderShowsOnce) {
    game->start_fresh_world();
    game->day_count = 99;
    game->food_age["berry"] = 99;  // the starting berries stay fresh: no spoilage news
    game->time_of_day = 23.9999;
    game->was_night = true;  // nightfall came earlier this night
    // The counter is reset just before the step, so the reminder has to be the only toast of that
    // midnight. The berries' age and the night flag set above keep other news out.
    game->toast_count = 0;
    step();
    EXPECT_EQ(game->day_count, 100);
    EXPECT_EQ(game->toast_count, 1);
    EXPECT_TRUE(game->day100_toast_done);
    EXPECT_EQ(game->last_toast.text,
              "Hari ke-100! Mercusuar/api sinyal belum siap — lanjutkan sampai siap (tidak gagal).");
    EXPECT_EQ(game->last_toast.color, "#facc15");
    // Turning the day back to 99 crosses the same midnight again. day100_toast_done is still set
    // and holds the reminder back.
    game->day_count = 99;
    game->time_of_day = 23.9999;
    game->toast_count = 0;
    step();
    EXPECT_EQ(game->toast_count, 0);
}

TEST_F(SpineTest, LightningFlashesWhileRainingAndFades) {
    game->start_fresh_world();
    game->is_raining = true;
    // The loop below runs for at most 6000 steps or 100 s, so a weather timer of 1000 s keeps the
    // rain from ending on its own. At one strike in about 6.7 s, some 15 are expected in that
    // time, which makes a run without one very unlikely.
    game->weather_timer = 1000.0;
    AudioSystem::get().take_played();
    int steps = 0;
    while (game->lightning_flash == 0.0 && steps < 6000) {
        step();
        steps++;
    }
    ASSERT_GT(game->lightning_flash, 0.0) << "a strike comes about every 6.7 s of rain";
    EXPECT_EQ(game->lightning_flash, 0.85);
    bool thunder = false;
    for (auto& p : AudioSystem::get().take_played()) thunder = thunder || p == "SfxThunder";
    EXPECT_TRUE(thunder);
    step();
    // Either the flash faded by one step, 0.85 - 0.075 = 0.775, or a new strike in this very step
    // set it back to 0.85. Strikes are random, so both are right.
    EXPECT_TRUE(std::fabs(game->lightning_flash - (0.85 - 4.5 / 60.0)) < 1e-9 || game->lightning_flash == 0.85);
    game->is_raining = false;
    // With the rain off no new strike can refill the flash. A full one needs 0.85 / 4.5 = 0.189 s,
    // a little over 11 steps, and the fade ends at exactly zero.
    step(12);
    EXPECT_EQ(game->lightning_flash, 0.0);
}
