// Fishing: the cast and its bait, the bouncing marker, the pull inside and outside the green window.
#include "camp_fixture.h"
#include "engine/ui/controls.h"

namespace {

// Plays fishing through its whole course: a cast by the sea, the marker running between 0 and 100,
// and a pull that lands or loses the fish. A press on the shore starts the cast, and the next
// action while it is out resolves it by the value of fish_progress. What the player gets is read
// from the bag, the toasts and the popups. Because toasts() and popups() hand over what has
// gathered since the last call, tests call them before a step to make the exact comparison after
// it see that step alone.
const char* const LOST_TOAST = "Ikan lepas! Tekan AKSI saat bilah di area hijau.";

}  // namespace

class FishingTest : public CampTest {
public:
    // Tests also call this in mid-run to start a case over. Animals and ground items go first, so
    // that the shore is what the action finds.
    void SetUp() override {
        CampTest::SetUp();
        game->animals_root->free_children();
        game->_remove_ground_items();
        game->inventory.clear();
        game->_add_item("fishing_rod", 1);
        const Vector3 wet = find_ground(-0.2, 0.1);
        stand_at(wet.x - 2.6, wet.z, 1.0, 0.0);  // dry sand, the sea 2.6 m ahead
        // Drops the messages of the setting up, so that the first toast a test reads is its own.
        toasts();
    }
    Control* panel() const { return game->get_node_as<Control>("UI/HUD/FishingPanel"); }
    std::string bait_text() const { return game->get_node_as<Label>("UI/HUD/FishingPanel/VBox/LblBait")->text; }
    double bar_value() const { return game->get_node_as<ProgressBar>("UI/HUD/FishingPanel/VBox/FishBar")->value; }
    // Pulls with the marker set where the test wants it.
    void pull_at(double progress) {
        // No step runs between setting the marker and pulling, so the pull is judged at exactly
        // this value. The edge cases 51.99 and 52.0 depend on that.
        game->fish_progress = progress;
        game->_perform_context_action();
    }
};

// ---- the cast -------------------------------------------------------------------------------------

TEST_F(FishingTest, ACastUsesAWormAsBaitWhenTheBagHasOne) {
    struct Case {
        int worms;
        bool baited;
        const char* bait_label;
        const char* toast;
    };
    const Case cases[] = {
        {0, false, "Umpan: TIDAK ADA (lambat, cuma Makerel)",
         "Mancing tanpa umpan — lama, cuma dapat makerel kecil. Cari cacing (arit/sekop)."},
        {2, true, "Umpan: CACING (gigit 2x cepat, bisa TUNA!)",
         "Umpan cacing dipasang! Ikan gigit lebih cepat + bisa dapat tuna."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worms);
        // The cast of the case before is still out, and without a fresh start the next press would
        // pull instead of cast.
        SetUp();
        if (c.worms) game->_add_item("cacing", c.worms);
        EXPECT_EQ(bait_text(), "Umpan: -");
        press();
        EXPECT_TRUE(game->is_fishing);
        EXPECT_EQ(game->is_fishing_baited, c.baited);
        EXPECT_DOUBLE_EQ(game->fish_progress, 10.0);
        EXPECT_DOUBLE_EQ(game->fish_dir, 1.0);
        // A cast uses one worm however many there are, so 2 become 1, and an empty bag stays at 0.
        EXPECT_EQ(count("cacing"), c.worms ? c.worms - 1 : 0);
        EXPECT_TRUE(panel()->visible);
        EXPECT_EQ(bait_text(), c.bait_label);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    }
}

TEST_F(FishingTest, NoCastAwayFromWaterOrWithoutARod) {
    stand_at(40.0, 0.0);
    press();
    EXPECT_FALSE(game->is_fishing);

    // Back to the shore, so that the missing rod is now the one thing that prevents a cast.
    SetUp();
    game->inventory.clear();
    press();
    EXPECT_FALSE(game->is_fishing);
    EXPECT_EQ(count("air_laut"), 1) << "without a rod the shore gives sea water";
}

// ---- the marker -----------------------------------------------------------------------------------

TEST_F(FishingTest, TheMarkerRunsAtItsSpeedAndBouncesOffBothEnds) {
    struct Case {
        bool baited;
        double from, dir, seconds;
        double expect_progress, expect_dir;
    };
    // Without bait 10 + 95 * 0.5 = 57.5, with bait 10 + 190 * 0.25 = 57.5. One frame without bait
    // moves 1.58, so 99 would pass 100 and is held there with the direction turned, and 1 would
    // fall below 0 and is held likewise. The last case runs down: 60 - 190 * 0.1 = 41.
    const Case cases[] = {
        {false, 10.0, 1.0, 0.5, 57.5, 1.0},  // 95 per second
        {true, 10.0, 1.0, 0.25, 57.5, 1.0},  // twice as fast
        {false, 99.0, 1.0, 1.0 / 60.0, 100.0, -1.0}, {false, 1.0, -1.0, 1.0 / 60.0, 0.0, 1.0},
        {true, 60.0, -1.0, 0.1, 41.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The fields are set by hand for each case, so no cast is needed and no case inherits the
        // marker of another.
        game->is_fishing = true;
        game->is_fishing_baited = c.baited;
        game->fish_progress = c.from;
        game->fish_dir = c.dir;
        // Rounded, not cut off, so that a product a hair under a whole number does not lose a
        // frame.
        for (int i = 0; i < int(std::lround(c.seconds * 60.0)); i++) game->_update_fishing_bar(1.0 / 60.0);
        EXPECT_NEAR(game->fish_progress, c.expect_progress, 1e-9);
        EXPECT_DOUBLE_EQ(game->fish_dir, c.expect_dir);
        EXPECT_DOUBLE_EQ(bar_value(), game->fish_progress);
    }
}

TEST_F(FishingTest, TheUpdateMovesTheMarkerOnlyWhileACastIsOut) {
    step(30);
    EXPECT_DOUBLE_EQ(game->fish_progress, 0.0);
    press();
    step(30);
    // Thirty steps are half a second and end at 57.5, short of 100, so no bounce enters the sum.
    EXPECT_NEAR(game->fish_progress, 10.0 + 95.0 * 0.5, 1e-6);
}

// ---- the pull -------------------------------------------------------------------------------------

TEST_F(FishingTest, OnlyTheGreenWindowLandsAFish) {
    struct Case {
        double at;
        bool landed;
    };
    // Both ends of the window belong to it: 52 and 88 land a fish, a hundredth outside loses it.
    const Case cases[] = {{51.99, false}, {52.0, true}, {70.0, true}, {88.0, true}, {88.01, false}, {100.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        SetUp();
        press();
        toasts();
        popups();
        game->action_cooldown = 0.3;  // a pull ignores the cooldown and starts none
        pull_at(c.at);
        EXPECT_FALSE(game->is_fishing);
        EXPECT_FALSE(panel()->visible);
        EXPECT_DOUBLE_EQ(game->action_cooldown, 0.3);
        EXPECT_EQ(count("ikan_makerel"), c.landed ? 1 : 0);
        if (c.landed) {
            EXPECT_EQ(popups(), std::vector<std::string>{"+1 IKAN MAKEREL KECIL!"});
            EXPECT_EQ(game->last_popup.color, "#38bdf8");
            EXPECT_TRUE(toasts().empty());
        } else {
            EXPECT_EQ(toasts(), std::vector<std::string>{LOST_TOAST});
            EXPECT_TRUE(popups().empty());
        }
    }
}

TEST_F(FishingTest, ASecondPressWithinTheCooldownPullsAtOnceAndLosesTheFish) {
    // Twelve steps add 95 * 0.2 = 19 to the starting 10, well short of 52, so the early pull has
    // to lose.
    press();
    step(12);  // 0.2 s: the marker is near 29
    EXPECT_GT(game->fish_progress, 10.0);
    EXPECT_LT(game->fish_progress, 40.0);
    game->_perform_context_action();
    EXPECT_FALSE(game->is_fishing);
    EXPECT_TRUE(toasted(LOST_TOAST));
}

TEST_F(FishingTest, TunaComesOnlyWithBaitAndThenAboutHalfTheTime) {
    auto land_many = [&](bool baited) {
        int tuna = 0;
        for (int i = 0; i < 400; i++) {
            // Emptied each round, so that the counts below are of this one catch and must add up
            // to exactly one fish.
            game->inventory.clear();
            game->is_fishing = true;
            game->is_fishing_baited = baited;
            game->fish_progress = 70.0;
            game->_resolve_fishing_bite();
            tuna += count("ikan_tuna");
            EXPECT_EQ(count("ikan_tuna") + count("ikan_makerel"), 1);
        }
        return tuna;
    };
    EXPECT_EQ(land_many(false), 0);
    const int tuna = land_many(true);
    // The expected number is 180 of 400. The margin of 40 is about four standard deviations, so an
    // unlucky run hardly ever fails.
    EXPECT_GT(tuna, 400 * 0.45 - 40);
    EXPECT_LT(tuna, 400 * 0.45 + 40);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(game->last_popup.text.rfind("+1 IKAN ", 0), 0u);
}

TEST_F(FishingTest, AWormFoundDuringACastWaitsForTheNextOne) {
    press();
    EXPECT_FALSE(game->is_fishing_baited);
    // Bait is settled at the cast: this worm must survive the pull and be used by the next cast.
    game->_add_item("cacing", 1);
    pull_at(70.0);
    EXPECT_EQ(count("cacing"), 1);
    game->action_cooldown = 0.0;
    press();
    EXPECT_TRUE(game->is_fishing_baited);
    EXPECT_EQ(count("cacing"), 0);
}

TEST_F(FishingTest, AFullBagLosesTheCatchButStillShowsIt) {
    // The catch would be an eleventh kind, which the bag refuses. The popup and the pickup sound
    // come all the same.
    const char* nine[] = {"wood", "stone", "fiber", "pelt", "fang", "iron_ore", "crystal", "seed", "arrow"};
    for (const char* id : nine) game->_add_item(id, 1);  // with the rod: ten kinds
    press();
    toasts();
    AudioSystem::get().take_played();
    pull_at(60.0);
    EXPECT_EQ(count("ikan_makerel"), 0);
    EXPECT_EQ(toasts().size(), 1u) << "the bag's own refusal";
    EXPECT_EQ(popups(), std::vector<std::string>{"+1 IKAN MAKEREL KECIL!"});
    EXPECT_EQ(AudioSystem::get().take_played(), std::vector<std::string>{"SfxPickup"});
}

TEST_F(FishingTest, ANewWorldEndsTheCast) {
    // With a worm the cast is baited, so the check that the new world clears is_fishing_baited has
    // something to clear.
    game->_add_item("cacing", 1);
    press();
    ASSERT_TRUE(game->is_fishing);
    game->start_fresh_world();
    EXPECT_FALSE(game->is_fishing);
    EXPECT_FALSE(game->is_fishing_baited);
    EXPECT_FALSE(panel()->visible);

    // The first press in the new world is an ordinary action, not a pull.
    game->animals_root->free_children();
    game->_remove_ground_items();
    stand_at(IslandTerrain::SPRING_POS.x + 1.0, IslandTerrain::SPRING_POS.z);
    toasts();
    press();
    EXPECT_EQ(count("air_tawar"), 1);
    EXPECT_FALSE(toasted(LOST_TOAST));
}
