// The sea: looting the wreck, the nearest vessel, the open-sea warning and tentacles, sharks and sea life.
#include "camp_fixture.h"
#include "game/creatures/sea_life.h"
#include "game/creatures/shark.h"
#include "engine/assets/model.h"
#include "engine/mesh/mesh.h"
#include "engine/scene/visual_nodes.h"
#include "game/world/mloader.h"
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

// The summary toast is matched by its two ends because the battery, when the draw gives one, adds
// ", +1 Baterai" to the text. Comparing whole strings would make the test depend on that draw.
const char* const FIRST_LOOT_PREFIX = "JARAH KAPAL KARAM! +2 Besi, +1 Kain, +1 Makanan Kaleng, +1 Kaca";
const char* const FIRST_LOOT_SUFFIX = ", +2 Kertas Resep (Sate & Sop Sayur). Menemukan JUBAH DARMA (sekali saja)!";
const char* const LOOTED_TODAY = "Kapal Karam sudah dijarah hari ini — kembali besok.";
const char* const SEA_WARNING = "LAUT LEPAS BERBAHAYA! Badai + tentakel di depan — PUTAR BALIK!";
const char* const TENTACLE_TOAST =
    "Tentakel menyerang! Kapal rusak & terdampar di pantai — perbaiki (3 Kayu + 1 Tali/Kain).";

// With a start position of 0, rfind can match at index 0 and nowhere else, so this is a prefix
// test that doesn't search the rest of the string.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
// The size test has to come first: the sizes are unsigned, so for a string shorter than the suffix
// the subtraction would wrap to a huge offset and compare would throw.
bool ends_with(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Tests here drive the game through press() or by calling single update methods, then read what
// came out through toasts(), popups() and sounds(). Reading the toasts also empties them, so a
// bare toasts() call throws away what earlier steps produced and the next check sees new messages
// alone.
class SeaTest : public CampTest {
public:
    // The bare island keeps no story objects; the sea's creatures come back for these tests.
    void SetUp() override {
        // The base set-up runs first because the two spawn calls need the game it provides.
        CampTest::SetUp();
        game->_spawn_sharks();
        game->_spawn_sea_life();
    }
    // The camera over the player, so that floating texts there are in view.
    void look_at_player() {
        const Vector3 p = game->player->position;
        game->camera->look_at_from(p + Vector3(0.0f, 11.5f, 10.2f), p + Vector3(0.0f, 0.9f, 0.0f));
    }
    // The offset leaves the player about 2.8 m from the wreck's centre on the ground plane, near
    // enough for press() to loot it.
    void stand_by_wreck() {
        const Vector3 w = MainSurvival::SHIPWRECK_POS;
        game->player->position = w + Vector3(2.0f, 0.3f, 2.0f);
    }
    std::vector<std::string> sounds() { return AudioSystem::get().take_played(); }
    // The check goes through sounds(), which takes the list of played cues. Ask for one cue per
    // action: a second call would look at a list the first has already taken.
    bool played(const std::string& cue) {
        for (const std::string& s : sounds())
            if (s == cue) return true;
        return false;
    }
    // A vessel afloat at (x, z), being sailed.
    Node3D* sail(const std::string& type, double x, double z) {
        // Puts the player in charge of a vessel without the boarding press, setting the same three
        // fields that boarding sets. The warning flag is cleared so that the next trip into the
        // danger zone gives a toast again.
        Node3D* v = game->_spawn_building_node(type, Vector3(float(x), 0.08f, float(z)), 0.0);
        game->active_raft = v;
        game->active_vessel_is_sailboat = type == "sailboat";
        game->vessel_warn_done = false;
        return v;
    }
    // With z at 0, the x coordinate is the distance from the origin, so a test can name an exact
    // distance. The danger check is then run once by hand, with no movement step that could shift
    // the vessel off the tested limit.
    void move_to(Node3D* vessel, double dist) {
        vessel->position = Vector3(float(dist), 0.08f, 0.0f);
        game->_update_open_sea_danger();
    }
    int count_toast(const std::vector<std::string>& list, const std::string& text) {
        return int(std::count(list.begin(), list.end(), text));
    }
};

// ---- the wreck -------------------------------------------------------------------------------------

TEST_F(SeaTest, TheWreckStandsAtSeaInTheBuildingsAndIsRebuiltOnce) {
    ASSERT_TRUE(game->shipwreck_node);
    EXPECT_EQ(game->shipwreck_node->parent(), game->buildings_root);
    EXPECT_EQ(MainSurvival::_build_type_of(game->shipwreck_node), "shipwreck");
    EXPECT_EQ(game->shipwreck_node->global_position(), MainSurvival::SHIPWRECK_POS);
    EXPECT_FLOAT_EQ(game->shipwreck_node->rotation.y, 0.7f);
    EXPECT_TRUE(game->_is_water_at(MainSurvival::SHIPWRECK_POS.x, MainSurvival::SHIPWRECK_POS.z));
    EXPECT_EQ(game->shipwreck_node->get_node("Collision"), nullptr);

    // A second build must not leave two wrecks among the buildings, so the count by type is still
    // one afterwards.
    game->_build_shipwreck();
    EXPECT_EQ(game->_buildings_of_type("shipwreck").size(), 1u);
}

TEST_F(SeaTest, LootingOncePerDayWithTheRobeAndPapersTheFirstTime) {
    game->inventory.clear();  // room for every kind
    stand_by_wreck();
    // Drops the cues played so far, so that the fanfare found below must come from this press.
    sounds();
    press();
    std::vector<std::string> t = toasts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(starts_with(t[0], FIRST_LOOT_PREFIX)) << t[0];
    EXPECT_TRUE(ends_with(t[0], FIRST_LOOT_SUFFIX)) << t[0];
    EXPECT_TRUE(played("SfxFanfare"));
    EXPECT_EQ(game->wreck_loot_day, 1);
    for (const char* id :
         {"kain", "makanan_kaleng", "kaca", "kertas_resep_sate", "kertas_resep_sop_sayur", "jubah_darma"})
        EXPECT_EQ(count(id), 1) << id;
    EXPECT_EQ(count("iron_ore"), 2);

    press();  // the same day
    EXPECT_EQ(toasts(), std::vector<std::string>{LOOTED_TODAY});
    EXPECT_EQ(count("iron_ore"), 2);

    // The wreck remembers the day of the last looting, here 1. Moving the day on to 2 opens it
    // again, while the papers and the robe stay claimed, so their counts remain 1 and the toast no
    // longer names them.
    game->day_count = 2;
    press();
    t = toasts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(starts_with(t[0], "Jarah Kapal Karam! +2 Besi, +1 Kain, +1 Makanan Kaleng, +1 Kaca")) << t[0];
    EXPECT_EQ(t[0].find("Kertas Resep"), std::string::npos);
    EXPECT_EQ(t[0].find("JUBAH"), std::string::npos);
    EXPECT_TRUE(played("SfxPickup"));
    EXPECT_EQ(count("iron_ore"), 4);
    EXPECT_EQ(count("jubah_darma"), 1);
    EXPECT_EQ(count("kertas_resep_sate"), 1);
}

TEST_F(SeaTest, TheBatteryComesAboutEveryOtherDayAndIsNamedWhenItDoes) {
    stand_by_wreck();
    int with_battery = 0;
    // Moving the day on by one per round makes the wreck lootable each time, which gives 40
    // independent draws.
    for (int day = 1; day <= 40; day++) {
        game->day_count = day;
        game->inventory.clear();  // room for every kind
        // The bag was just emptied, so there is room for a battery, and the toast must name one
        // exactly when the count goes up by one.
        const int before = count("baterai");
        press();
        const std::vector<std::string> t = toasts();
        ASSERT_FALSE(t.empty());
        const bool named = t.back().find(", +1 Baterai") != std::string::npos;
        EXPECT_EQ(named, count("baterai") == before + 1) << "day " << day;
        with_battery += named ? 1 : 0;
    }
    // The draws aren't seeded here, so the limits are wide. At an even chance 40 days give 20
    // batteries on average with a spread of about 3.2, and 9 to 31 lies more than three spreads to
    // either side.
    EXPECT_GT(with_battery, 8);
    EXPECT_LT(with_battery, 32);
}

TEST_F(SeaTest, AFullBagStillTakesThePapersAndTheRobeButNotTheNewOrdinaryKinds) {
    game->inventory.clear();
    const char* fillers[] = {"wood",  "stone",  "daun",   "tali",  "berry",
                             "korek", "rumput", "cacing", "garam", "air_laut"};
    // Ten different kinds take ten slots, and none of them is a kind the wreck gives, so no loot
    // can join an existing stack. The assertion after this stops the test if the capacity ever
    // changes, since the refusals below depend on a full bag.
    for (const char* id : fillers) game->_add_item(id, 1);
    ASSERT_EQ(int(game->inventory.size()), game->_bag_capacity());
    toasts();
    stand_by_wreck();
    Rng::global().seed(3);
    press();

    const std::vector<std::string> t = toasts();
    // Each ordinary kind that finds no slot gives its own "Tas penuh" toast: iron, cloth, canned
    // food and glass make 4, and a battery makes 5. The summary comes last, which is why t.back()
    // tells whether a battery was drawn.
    const int refused =
        int(std::count_if(t.begin(), t.end(), [](const std::string& s) { return starts_with(s, "Tas penuh"); }));
    const bool battery = t.back().find("Baterai") != std::string::npos;
    EXPECT_EQ(refused, battery ? 5 : 4);
    EXPECT_TRUE(ends_with(t.back(), FIRST_LOOT_SUFFIX)) << t.back();
    for (const char* id : {"iron_ore", "kain", "makanan_kaleng", "kaca", "baterai"}) EXPECT_EQ(count(id), 0) << id;
    for (const char* id : {"kertas_resep_sate", "kertas_resep_sop_sayur", "jubah_darma"}) EXPECT_EQ(count(id), 1) << id;
    // The day counts as looted even though the ordinary goods were refused, so making room later
    // the same day doesn't bring them back.
    EXPECT_EQ(game->wreck_loot_day, 1);
    EXPECT_TRUE(game->wreck_papers_claimed);
    EXPECT_TRUE(game->jubah_darma_claimed);
}

// ---- vessels --------------------------------------------------------------------------------------

TEST_F(SeaTest, TheNearestVesselIsStrictlyWithinReachAndMayBeBroken) {
    stand_at(60.0, 0.0);
    const Vector3 p = game->_player_pos();
    Node3D* raft = game->_spawn_building_node("raft", p + Vector3(3.0f, 0.0f, 0.0f), 0.0);
    Node3D* boat = game->_spawn_building_node("sailboat", p + Vector3(0.0f, 0.0f, 2.0f), 0.0);
    // The campfire is the closest building at 0.5 m, but it is no vessel and must be passed over.
    // Of the two vessels the boat at 2 m beats the raft at 3 m.
    game->_spawn_building_node("campfire", p + Vector3(0.5f, 0.0f, 0.0f), 0.0);
    EXPECT_EQ(game->_get_nearest_vessel(3.4), boat);
    boat->set_prop("broken", true);
    EXPECT_EQ(game->_get_nearest_vessel(3.4), boat);
    EXPECT_EQ(game->_get_nearest_vessel(2.0), nullptr);  // exactly 2 m away is not within 2 m
    // The boat is now 7 m away, outside the reach of 3.4 m, which leaves the raft at 3 m.
    boat->position.z += 5.0f;
    EXPECT_EQ(game->_get_nearest_vessel(3.4), raft);
}

TEST_F(SeaTest, BoardingArmsTheWarningAndRepairPrefersTheKit) {
    stand_at(60.0, 0.0);
    Node3D* boat = game->_spawn_building_node("sailboat", game->_player_pos() + Vector3(1.0f, 0.0f, 0.0f), 0.0);
    boat->set_prop("broken", true);
    press();
    EXPECT_EQ(toasts(),
              std::vector<std::string>{"Kapal rusak! Perbaiki: Kit Perbaikan Rakit, atau 3 Kayu + 1 Kain Perca."});
    EXPECT_EQ(game->active_raft, nullptr);

    // The player now holds both the kit and the materials for the other repair. The kit must be
    // used up and the wood and cloth left alone.
    game->_add_item("raft_repair_kit", 1);
    game->_add_item("wood", 3);
    game->_add_item("kain", 1);
    const int wood = count("wood");
    press();
    EXPECT_FALSE(variant_bool(boat->get_prop("broken")));
    EXPECT_EQ(count("raft_repair_kit"), 0);
    EXPECT_EQ(count("wood"), wood);
    EXPECT_EQ(count("kain"), 1);
    toasts();

    // Sets a stale flag on purpose, so that the false value after boarding can only come from the
    // boarding itself. The repair press did not board, hence this further press.
    game->vessel_warn_done = true;
    press();
    EXPECT_EQ(game->active_raft, boat);
    EXPECT_TRUE(game->active_vessel_is_sailboat);
    EXPECT_FALSE(game->vessel_warn_done);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Menaiki Perahu Layar! Berlayar ke barat laut menuju Kapal Karam!"});
}

// ---- the open sea ---------------------------------------------------------------------------------

TEST_F(SeaTest, ARaftIsWarnedOnceThenWreckedPastNinetyMetres) {
    Node3D* raft = sail("raft", 70.0, 0.0);
    game->hp = 100.0;
    sounds();
    // At 78 m the sea is still quiet. The next three positions all lie in the warning zone and
    // together give one toast, because the flag stays set while the vessel remains out there.
    move_to(raft, 78.0);
    EXPECT_TRUE(toasts().empty());
    move_to(raft, 80.0);
    move_to(raft, 85.0);
    move_to(raft, 90.0);
    EXPECT_EQ(toasts(), std::vector<std::string>{SEA_WARNING});
    EXPECT_TRUE(played("SfxThunder"));
    EXPECT_DOUBLE_EQ(game->screen_shake, 0.3);
    EXPECT_DOUBLE_EQ(game->hp, 100.0);
    EXPECT_EQ(game->active_raft, raft);

    // The limit itself is spared: at 90 m the raft was still sailing, and one centimetre more
    // brings the attack. It takes 15 health, breaks the raft, ends the sailing and clears the
    // warning flag for the next trip.
    move_to(raft, 90.01);
    EXPECT_EQ(toasts(), std::vector<std::string>{TENTACLE_TOAST});
    EXPECT_EQ(popups(), std::vector<std::string>{"TENTAKEL! -15 HP"});
    EXPECT_DOUBLE_EQ(game->hp, 85.0);
    EXPECT_DOUBLE_EQ(game->screen_shake, 0.6);
    EXPECT_EQ(game->active_raft, nullptr);
    EXPECT_FALSE(game->active_vessel_is_sailboat);
    EXPECT_FALSE(game->vessel_warn_done);
    EXPECT_TRUE(variant_bool(raft->get_prop("broken")));
    ASSERT_NE(game->get_node("TentacleFX"), nullptr);

    // washed up where the sea is shallow enough to sail off again, the player on the sand beside it
    EXPECT_EQ(raft->position, Vector3(6.0f, 0.08f, 65.0f));
    EXPECT_LT(game->_ground_height_at(6.0, 65.0), 0.35);
    const Vector3 p = game->_player_pos();
    EXPECT_FLOAT_EQ(p.x, 6.0f);
    EXPECT_FLOAT_EQ(p.z, 63.0f);
    // The player's position is kept 1 m above the ground height at the landing spot.
    EXPECT_NEAR(p.y, game->_ground_height_at(6.0, 63.0) + 1.0, 1e-4);

    wait(2.6);
    EXPECT_EQ(game->get_node("TentacleFX"), nullptr);
}

TEST_F(SeaTest, TheTentacleIgnoresArmourAndStopsAtZeroHealth) {
    game->equipped["body"] = "baju_sisik";
    game->hp = 10.0;
    Node3D* raft = sail("raft", 70.0, 0.0);
    // The raft jumps from 70 m to 95 m without stopping in the warning zone, so the attack doesn't
    // depend on an earlier warning. A hit of 15 on 10 health must end at 0, not at -5.
    move_to(raft, 95.0);
    EXPECT_DOUBLE_EQ(game->hp, 0.0);
    EXPECT_EQ(game->active_raft, nullptr);
}

TEST_F(SeaTest, ASailboatIsSafeToNinetyFiveAndAttackedOnlyPastOneHundredSeven) {
    Node3D* boat = sail("sailboat", 70.0, 0.0);
    // The raft's limits don't apply to a sailboat: 95 m is still silent here, and the warning
    // starts just beyond it. Likewise 107 m is spared and 107.2 m is not.
    for (double d : {90.0, 95.0}) move_to(boat, d);
    EXPECT_TRUE(toasts().empty());
    for (double d : {95.5, 100.0, 107.0}) move_to(boat, d);
    EXPECT_EQ(toasts(), std::vector<std::string>{SEA_WARNING});
    EXPECT_EQ(game->active_raft, boat);
    move_to(boat, 107.2);
    EXPECT_EQ(game->active_raft, nullptr);
    EXPECT_TRUE(variant_bool(boat->get_prop("broken")));
}

TEST_F(SeaTest, ComingBackInsideRearmsTheWarningButLeavingTheVesselDoesNot) {
    Node3D* raft = sail("raft", 70.0, 0.0);
    move_to(raft, 82.0);
    // Going back to 76 m clears the flag, so the second trip to 82 m warns again and the count is
    // 2.
    move_to(raft, 76.0);
    move_to(raft, 82.0);
    EXPECT_EQ(count_toast(toasts(), SEA_WARNING), 2);

    press();  // off the raft out there: the flag stays as it was
    EXPECT_TRUE(game->vessel_warn_done);
    EXPECT_EQ(game->active_raft, nullptr);
    game->_update_open_sea_danger();  // nothing is sailed: nothing happens
    EXPECT_EQ(count_toast(toasts(), SEA_WARNING), 0);
}

TEST_F(SeaTest, SteeringOutToSeaRunsTheTestEveryStep) {
    Node3D* raft = sail("raft", 80.0, -40.0);  // 89.4 m out, open water eastward
    game->player_visual->rotation.y = 0.0f;
    game->touch_vec = glm::vec2(1.0f, 0.0f);  // full deflection east
    // The raft has to pass x = 80.6 to be more than 90 m out at z = -40, so about 0.6 m of sailing
    // is enough. The danger check isn't called here: it must run as part of the normal step.
    step(10);
    game->touch_vec = glm::vec2(0.0f);
    EXPECT_EQ(game->active_raft, nullptr);
    EXPECT_TRUE(variant_bool(raft->get_prop("broken")));
    EXPECT_EQ(raft->position, Vector3(6.0f, 0.08f, 65.0f));
}

// ---- sharks ----------------------------------------------------------------------------------------

class SharkTest : public SeaTest {
public:
    Shark3D* west_shark() {
        for (Shark3D* s : game->sharks)
            if (s->patrol_center.x < 0.0f) return s;
        return nullptr;
    }
};

TEST_F(SharkTest, TwoSharksCircleTheirRingsAtFourMetresASecond) {
    ASSERT_EQ(game->sharks.size(), 2u);
    for (Shark3D* s : game->sharks) EXPECT_EQ(s->parent(), game->m4_root);
    Shark3D* shark = west_shark();
    ASSERT_TRUE(shark);
    // The shark starts at angle 2.0 on a 10 m ring around (-70, 40).
    EXPECT_NEAR(shark->position.x, -70.0 + 10.0 * std::cos(2.0), 1e-4);
    EXPECT_NEAR(shark->position.z, 40.0 + 10.0 * std::sin(2.0), 1e-4);
    EXPECT_FLOAT_EQ(shark->position.y, 0.1f);

    stand_at(0.0, 0.0);
    step(60);
    EXPECT_NEAR(shark->angle, 2.0 + 0.4, 1e-6);  // 4 m/s on a 10 m ring
    EXPECT_NEAR(shark->position.x, -70.0 + 10.0 * std::cos(2.4), 1e-3);
    EXPECT_NEAR(shark->position.z, 40.0 + 10.0 * std::sin(2.4), 1e-3);
    // it faces along the ring, turning at rate 4: a steady lag of 0.4 / 4 rad behind the tangent
    const double heading = std::atan2(std::sin(2.4), -std::cos(2.4));
    // The remainder brings the difference into -pi to pi, so a full turn between the two angles
    // doesn't count as an error.
    EXPECT_NEAR(std::remainder(shark->rotation.y - heading, 2.0 * M_PI), 0.1, 0.01);
    ASSERT_TRUE(shark->tail);  // no model: the procedural shark
    EXPECT_NEAR(shark->tail->rotation.y, std::sin(shark->swim_phase) * 0.5, 1e-5);
}

TEST_F(SharkTest, ASwimmerIsBittenAndShovedTowardTheIslandThenSparedForFourSeconds) {
    Shark3D* shark = west_shark();
    shark->swim_speed = 0.0;  // holds its place for the test
    const Vector3 s = shark->position;
    const Vector3 toward_origin = glm::normalize(Vector3(-s.x, 0.0f, -s.z));
    // The swimmer is 3 m from the shark on the island side and slightly below it. The bite then
    // moves the player 3.5 m along the same line and sets the height to 0.5.
    game->player->position = s + toward_origin * 3.0f + Vector3(0.0f, -0.4f, 0.0f);
    ASSERT_TRUE(game->_is_water_at(game->player->position.x, game->player->position.z));
    const Vector3 before = game->player->position;
    look_at_player();
    sounds();
    game->_step_sharks(FIXED_DELTA);

    EXPECT_DOUBLE_EQ(game->hp, 88.0);
    const Vector3 after = game->player->position;
    EXPECT_NEAR(after.x, before.x + toward_origin.x * 3.5f, 1e-4);
    EXPECT_NEAR(after.z, before.z + toward_origin.z * 3.5f, 1e-4);
    EXPECT_FLOAT_EQ(after.y, 0.5f);
    EXPECT_TRUE(played("SfxHit"));
    EXPECT_DOUBLE_EQ(game->screen_shake, 0.4);
    EXPECT_EQ(popups(), std::vector<std::string>{"HIU! -12 HP"});
    EXPECT_EQ(
        toasts(),
        std::vector<std::string>{"HIU MENYERANG! Kamu didorong kembali ke pantai (-12 HP). Jangan berenang jauh!"});

    // back beside it at once: no second bite until the cooldown has run out
    int steps_to_next_bite = 0;
    // A bite shoves the player away, so the position is put back before each step to keep the
    // swimmer in reach. The cap of 400 ends the loop if no second bite ever comes.
    while (game->hp == 88.0 && steps_to_next_bite < 400) {
        game->player->position = before;
        game->_step_sharks(FIXED_DELTA);
        steps_to_next_bite++;
    }
    EXPECT_GE(steps_to_next_bite, 240);  // 4 s of steps, give or take the last one's rounding
    EXPECT_LE(steps_to_next_bite, 241);
    EXPECT_DOUBLE_EQ(game->hp, 76.0);
}

TEST_F(SharkTest, ArmourSoftensTheBiteAndBothTextsShowTheWholePart) {
    game->equipped["body"] = "baju_harimau";  // defence 0.35
    ASSERT_DOUBLE_EQ(game->_get_total_defense(), 0.35);
    look_at_player();
    game->_on_shark_attacked(12.0, Vector3(0.0f, 0.0f, -1.0f));
    // The bite of 12 is cut by 35 percent to 7.8, which leaves 92.2 health. The texts drop the
    // fraction and show 7, where rounding would show 8.
    EXPECT_NEAR(game->hp, 92.2, 1e-9);
    EXPECT_EQ(popups(), std::vector<std::string>{"HIU! -7 HP"});
    EXPECT_EQ(
        toasts(),
        std::vector<std::string>{"HIU MENYERANG! Kamu didorong kembali ke pantai (-7 HP). Jangan berenang jauh!"});
}

TEST_F(SharkTest, ASwimmerOnTheOriginIsPushedNorth) {
    Shark3D shark;
    double taken = -1.0;
    Vector3 push(0.0f);
    // The shark reports raw damage and a direction of length one through this callback. Armour,
    // the shove and the messages belong to the game's handler, so they play no part here.
    shark.shark_attacked = [&](double dmg, Vector3 dir) {
        taken = dmg;
        push = dir;
    };
    shark.patrol_center = Vector3(-10.0f, 0.0f, 0.0f);  // its ring passes through the origin
    shark.patrol_radius = 10.0;
    shark.swim_speed = 0.0;
    shark.position = Vector3(0.0f, 0.1f, 0.0f);
    // The swimmer is 5 cm from the origin, too close for the direction toward it to be of use, so
    // the push falls back to -z, which is north.
    shark.step_shark(FIXED_DELTA, Vector3(0.05f, 0.1f, 0.0f), true);
    EXPECT_DOUBLE_EQ(taken, 12.0);
    EXPECT_EQ(push, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_DOUBLE_EQ(shark.attack_cooldown, 4.0);
}

TEST_F(SharkTest, APlayerOnLandBesideTheRingIsNeverBitten) {
    Shark3D* east = nullptr;
    for (Shark3D* s : game->sharks)
        if (s->patrol_center.x > 0.0f) east = s;
    ASSERT_TRUE(east);
    east->swim_speed = 0.0;
    const Vector3 s = east->position;  // the ring's east end crosses the coral island's sand
    ASSERT_FALSE(game->_is_water_at(s.x, s.z));
    game->player->position = Vector3(s.x, float(game->_ground_height_at(s.x, s.z)), s.z);
    // 300 steps are 5 seconds, longer than the 4 second cooldown, so a cooldown still running at
    // the start couldn't hide a bite.
    for (int i = 0; i < 300; i++) game->_step_sharks(FIXED_DELTA);
    EXPECT_DOUBLE_EQ(game->hp, 100.0);
}

// ---- sea life -------------------------------------------------------------------------------------

namespace {

// A .glb container around the raft fixture's JSON, so a test can stand it in for a sea creature.
void write_glb_from_gltf(const std::string& gltf_path, const std::string& glb_path) {
    std::ifstream in(gltf_path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string json = ss.str();
    while (json.size() % 4) json += ' ';
    std::filesystem::create_directories(std::filesystem::path(glb_path).parent_path());
    std::ofstream out(glb_path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    out.write("glTF", 4);
    u32(2);
    // The total length counts the 12-byte file header, the 8-byte chunk header and the padded
    // JSON. A text of 1001 bytes is padded to 1004, which makes 1024 in all. No binary chunk
    // follows, so the JSON must not rely on one.
    u32(uint32_t(12 + 8 + json.size()));
    u32(uint32_t(json.size()));
    out.write("JSON", 4);
    out.write(json.data(), std::streamsize(json.size()));
}

}  // namespace

TEST_F(SeaTest, SeaLifeWithoutItsModelIsAbsentAndTheRestStillSwim) {
    const std::string base = (std::filesystem::temp_directory_path() / "sea_models").string();
    std::filesystem::remove_all(base);
    write_glb_from_gltf(std::string(TEST_FIXTURE_DIR) + "/raft_rig.gltf", base + "/animatedfish/Dolphin.glb");
    const std::string old_base = MLoader::base_dir();
    MLoader::set_base_dir(base);
    // The models are loaded while the world is built, so the base folder must be switched before
    // this call. It is restored right after, ahead of any assertion, because the setting is shared
    // and an early exit would leave it changed for later tests.
    game->start_fresh_world();
    MLoader::set_base_dir(old_base);
    std::filesystem::remove_all(base);

    std::vector<SeaLife3D*> life;
    for (Node* c : game->m4_root->children())
        if (auto* s = dynamic_cast<SeaLife3D*>(c)) life.push_back(s);
    ASSERT_EQ(life.size(), 11u);
    std::vector<Vector3> start;
    for (SeaLife3D* s : life) start.push_back(s->position);

    step(30);  // the circling runs per frame
    int swimming = 0;
    for (size_t i = 0; i < life.size(); i++) {
        SeaLife3D* s = life[i];
        // A creature without a model stays hidden and keeps its starting position, but its node
        // still exists, which is why all 11 were counted above.
        if (!s->model) {
            EXPECT_FALSE(s->visible);
            EXPECT_EQ(s->position, start[i]);
            continue;
        }
        swimming++;
        EXPECT_TRUE(s->visible);
        EXPECT_FLOAT_EQ(s->position.y, 0.1f);
        // The eastern dolphin starts at angle 0 and the western one at 2.0. Half a second at 3 /
        // 12 rad per second adds 0.125 to either.
        EXPECT_NEAR(s->angle - (s->patrol_center.x > 0 ? 0.0 : 2.0), 3.0 / 12.0 * 0.5, 1e-6);  // 3 m/s, 12 m ring
        EXPECT_NEAR(s->model->scale.x, 0.217f, 1e-6);
        EXPECT_NEAR(s->model->rotation.z, std::sin(s->swim_phase) * 0.08, 1e-5);
    }
    EXPECT_EQ(swimming, 2);  // both dolphins

    // the circling goes on behind the menu, where the fixed update stands still
    game->state = MainSurvival::MENU;
    SeaLife3D* dolphin = nullptr;
    for (SeaLife3D* s : life)
        if (s->model) dolphin = s;
    const double angle = dolphin->angle;
    step(12);
    EXPECT_GT(dolphin->angle, angle);
}

// The models the game ships: every sea creature and both sharks swim as their model, at the table's
// scale, with a "Swim" animation that moves the model's parts; the models come without a console line.
TEST_F(SeaTest, ShippedModelsGiveEverySeaCreatureAndSharkItsLook) {
    const std::string old_base = MLoader::base_dir();
    MLoader::set_base_dir(std::string(PULAU_SOURCE_DIR) + "/" + MLoader::BASE);
    ::testing::internal::CaptureStderr();
    game->start_fresh_world();
    const std::string log = ::testing::internal::GetCapturedStderr();
    MLoader::set_base_dir(old_base);
    EXPECT_EQ(log.find("animatedfish/"), std::string::npos) << log;

    struct Want {
        float x, z, scale;
    };
    // Several rows share a centre and differ in scale alone, so a creature is matched on both.
    const Want table[] = {
        {120, -40, 0.263f}, {85, -30, 0.238f}, {-80, -50, 0.238f}, {80, 45, 0.217f},
        {-78, -22, 0.217f}, {64, 34, 0.125f},  {64, 34, 0.2f},     {64, 34, 0.255f},
        {14, 64, 0.125f},   {14, 64, 0.2f},    {14, 64, 0.255f},
    };
    std::vector<SeaLife3D*> life;
    for (Node* c : game->m4_root->children())
        if (auto* s = dynamic_cast<SeaLife3D*>(c)) life.push_back(s);
    ASSERT_EQ(life.size(), std::size(table));
    std::vector<bool> matched(life.size(), false);
    for (const Want& w : table) {
        bool found = false;
        for (size_t i = 0; i < life.size() && !found; i++) {
            SeaLife3D* s = life[i];
            // Creatures already matched are skipped, so one can't stand for two rows. With equal
            // sizes on both sides, finding every row also accounts for every creature. The centres
            // are whole numbers and can be compared exactly, while the scale needs a tolerance.
            if (matched[i] || !s->model || s->patrol_center.x != w.x || s->patrol_center.z != w.z) continue;
            if (std::fabs(s->model->scale.x - w.scale) > 1e-6f) continue;
            matched[i] = found = true;
            EXPECT_TRUE(s->visible);
            EXPECT_TRUE(MLoader::find_anim_player(s->model)->is_playing()) << w.x << " " << w.scale;
            EXPECT_NE(MLoader::find_anim_player(s->model)->current_animation().find("Swim"), std::string::npos);
        }
        EXPECT_TRUE(found) << "no swimming model at (" << w.x << ", " << w.z << ") scale " << w.scale;
    }

    ASSERT_EQ(game->sharks.size(), 2u);
    for (Shark3D* s : game->sharks) {
        ASSERT_TRUE(s->model) << "a shark fell back to its procedural look";
        EXPECT_EQ(s->tail, nullptr);
        EXPECT_FLOAT_EQ(s->model->scale.x, 0.126f);
        EXPECT_TRUE(MLoader::find_anim_player(s->model)->is_playing());
    }

    // the swim moves the parts: some node of the shark's model turns between frames
    auto pose = [](Node* n) {
        std::vector<Vector3> r;
        std::function<void(Node*)> walk = [&](Node* m) {
            if (auto* n3 = dynamic_cast<Node3D*>(m)) r.push_back(n3->rotation);
            for (int i = 0; i < m->child_count(); i++) walk(m->child(i));
        };
        walk(n);
        return r;
    };
    const auto before = pose(game->sharks[0]->model);
    step(10);
    EXPECT_NE(pose(game->sharks[0]->model), before);

    // a shark sized as a shark: about two and a half metres long once the load scale is applied
    Node3D* shark = game->sharks[0]->model;
    // The box starts inside out, so the first vertex sets both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    // The matrix is passed by value: each branch extends its own copy with the node's transform,
    // and siblings don't affect one another.
    std::function<void(Node*, glm::mat4)> bounds = [&](Node* n, glm::mat4 m) {
        if (auto* n3 = dynamic_cast<Node3D*>(n)) m = m * n3->local_transform();
        if (auto* mi = dynamic_cast<MeshInstance3D*>(n))
            for (const glm::vec3& p : mi->mesh->positions) {
                const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        for (int i = 0; i < n->child_count(); i++) bounds(n->child(i), m);
    };
    // Turned back to zero, the shark lies along z and its length can be read from that axis. This
    // changes the live model, so it comes after the animation checks.
    shark->rotation = Vector3(0.0f);
    bounds(shark, glm::mat4(1.0f));
    EXPECT_GT(hi.z - lo.z, 2.0f);
    EXPECT_LT(hi.z - lo.z, 3.5f);
}
