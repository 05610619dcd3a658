// The shelter's levels, upgrades and sleep; the lighthouse's repair stages and lamp; the signal fire.
#include "camp_fixture.h"
#include "engine/base/data_dir.h"
#include "engine/scene/visual_nodes.h"
#include "game/creatures/animal.h"
#include <algorithm>
#include <filesystem>

namespace {

// The tests look this name up through data_dir. The checks that no save was written would pass for
// any wrong name, so it must match the file the game writes;
// SleepWakesAtHalfPastSixOfTheNextDayAndSaves, which needs the file to exist, is what catches a
// mismatch.
const char* SAVE_FILE = "kirau_wirasagi_v8_save.json";

// Gives each test a data folder of its own on top of the camp world, so the tests can ask whether
// a save was written without seeing one from another test or from the player's own data.
class ShelterTest : public CampTest {
public:
    std::string data_folder;

    void SetUp() override {
        // The folder is named after the test alone, for example shelter_SleepSkipsTheMorningEvent,
        // without the fixture's name. A test in LighthouseTest must therefore not reuse a name
        // from ShelterTest, or the two would share a folder.
        data_folder = (std::filesystem::temp_directory_path() /
                       ("shelter_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                          .string();
        // A run that stopped before TearDown leaves its folder behind, and an old save in it would
        // break the tests that expect none.
        std::filesystem::remove_all(data_folder);
        std::filesystem::create_directories(data_folder);
        // Set before the base SetUp, so that whatever the base builds already sees the test's
        // folder.
        data_dir::set_override(data_folder);
        CampTest::SetUp();
        // Throws away the cues logged while the world was set up; a test then finds only those it
        // caused itself.
        AudioSystem::get().take_played();
    }
    void TearDown() override {
        // The base goes first, so that anything it still writes while closing is deleted along
        // with the folder.
        CampTest::TearDown();
        std::filesystem::remove_all(data_folder);
    }

    Node3D* camp_shelter() { return game->_get_camp_shelter(); }

    // Sleeps and runs the fade's frames only, so that the vitals and clock stand still meanwhile
    // and the recovery can be read exactly.
    void sleep_through_fade() {
        game->_sleep_in_shelter();
        for (int i = 0; i < 36; i++) run_frame(*game, FIXED_DELTA);
    }

    // Counts living tigers only: the cast skips children of other types, and a dead tiger still in
    // the tree does not count.
    int tigers() const {
        int n = 0;
        for (int i = 0; i < game->animals_root->child_count(); i++)
            if (auto* a = dynamic_cast<const Animal3D*>(game->animals_root->child(i));
                a && a->is_alive() && a->species == "TIGER")
                n++;
        return n;
    }

    // Looks for an exact name in a list already taken from the audio system. Taking the list
    // empties the log, so a test that wants to check two cues must keep the list in a variable.
    static bool played(const std::vector<std::string>& cues, const std::string& name) {
        return std::find(cues.begin(), cues.end(), name) != cues.end();
    }
};

// ---- upgrades and looks ----------------------------------------------------------------------

TEST_F(ShelterTest, UpgradesRiseOneLevelAtATimeAndRebuildTheCampShelter) {
    // Capacity is 12 + 4 * (level - 1), so level 3 holds 20. The toast gives the gain over level
    // 1, not over the level before: +8 at level 3, not +4. The part is a child looked for by name
    // in the rebuilt shelter.
    struct Case {
        int target;
        int capacity;
        const char* toast;
        const char* part;
    };
    const Case cases[] = {
        {2, 16, "Shelter naik ke tahap 2: Tenda Kulit! Kapasitas peti +4 slot.", "Pole"},
        {3, 20, "Shelter naik ke tahap 3: Pondok Kayu! Kapasitas peti +8 slot.", "Hut"},
        {4, 24, "Shelter naik ke tahap 4: Rumah Kayu! Kapasitas peti +12 slot.", "Chimney"},
    };
    EXPECT_EQ(game->_camp_storage_capacity(), 12);
    ASSERT_NE(camp_shelter()->find_child("Tent"), nullptr);
    const Vector3 camp_pos = camp_shelter()->position;
    // Taken before the first upgrade, so a rebuild that registered the shelter a second time would
    // show as a higher count.
    const size_t records = game->placed_buildings.size();
    for (const Case& c : cases) {
        game->_apply_shelter_upgrade(c.target);
        EXPECT_EQ(game->shelter_level, c.target);
        EXPECT_EQ(game->_camp_storage_capacity(), c.capacity);
        // The whole list is compared, so a second toast would fail too. Reading the toasts also
        // clears them, which is why each round sees only its own.
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_TRUE(played(AudioSystem::get().take_played(), "SfxFanfare"));
        // one shelter, where it stood, with the new level's look; its record untouched
        ASSERT_EQ(game->_buildings_of_type("shelter").size(), 1u);
        // Looked up again each round, because an upgrade replaces the node and a pointer from the
        // round before would be stale.
        Node3D* s = camp_shelter();
        EXPECT_EQ(s->position, camp_pos);
        EXPECT_NE(s->find_child(c.part), nullptr) << "level " << c.target;
        EXPECT_EQ(game->placed_buildings.size(), records);
    }
    // the house has lit windows; no level blocks the player
    Node3D* house = camp_shelter();
    EXPECT_EQ(house->find_child("Tent"), nullptr);
    auto* window = dynamic_cast<MeshInstance3D*>(house->find_child("Window"));
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->material->emission_energy, 1.5f);
    for (Node* child : house->children()) EXPECT_EQ(dynamic_cast<CollisionShape3D*>(child), nullptr);
}

TEST_F(ShelterTest, UpgradesOutOfOrderAreRefusedAndChangeNothing) {
    struct Case {
        // The toast names the level after the current one, whatever was asked for: at level 3 a
        // request for 2 is answered with 4. The cases cover a skipped level, the same level again,
        // a step down and a step past the last row of upgrades.
        int level, target;
        const char* toast;
    };
    const Case cases[] = {
        {1, 3, "Upgrade shelter harus berurutan (tahap 2 dulu)."},
        {1, 1, "Upgrade shelter harus berurutan (tahap 2 dulu)."},
        {3, 2, "Upgrade shelter harus berurutan (tahap 4 dulu)."},
        {4, 5, "Upgrade shelter harus berurutan (tahap 5 dulu)."},
    };
    for (const Case& c : cases) {
        // Only the number is set; the shelter keeps its old look. That is enough here, since the
        // test compares the node with itself and not its parts.
        game->shelter_level = c.level;
        Node3D* before = camp_shelter();
        game->_apply_shelter_upgrade(c.target);
        EXPECT_EQ(game->shelter_level, c.level);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        // A rebuild makes a new node, so the same pointer proves that none took place.
        EXPECT_EQ(camp_shelter(), before) << "the look is not rebuilt";
    }
}

TEST_F(ShelterTest, OnlyTheShelterNearestTheCampIsRebuilt) {
    Node3D* far = building("shelter", -20.0, 10.0);
    game->_apply_shelter_upgrade(2);
    EXPECT_NE(far->find_child("Tent"), nullptr);
    EXPECT_EQ(far->find_child("Pole"), nullptr) << "a far shelter keeps the look it was made with";
    EXPECT_NE(camp_shelter()->find_child("Pole"), nullptr);
    EXPECT_NE(camp_shelter(), far);
    // a shelter placed now is made with the new level
    EXPECT_NE(building("shelter", -24.0, 12.0)->find_child("Pole"), nullptr);
}

TEST_F(ShelterTest, WithoutAnyShelterTheLevelStillRises) {
    // The nodes are only queued for deletion and no frame runs before the next check, so the camp
    // lookup has to skip queued nodes at once.
    for (Node3D* s : game->_buildings_of_type("shelter")) s->queue_free();
    EXPECT_EQ(camp_shelter(), nullptr);
    game->_apply_shelter_upgrade(2);
    EXPECT_EQ(game->shelter_level, 2);
    // The upgrade changes the level but must not put up a shelter where there was none.
    EXPECT_TRUE(game->_buildings_of_type("shelter").empty());
    EXPECT_EQ(toasts(), std::vector<std::string>{"Shelter naik ke tahap 2: Tenda Kulit! Kapasitas peti +4 slot."});
}

// ---- sleeping --------------------------------------------------------------------------------

TEST_F(ShelterTest, SleepRecoversByLevelRainAndTheHideMattress) {
    // Dry sleep gives HP +10 and stamina +50 at level 1, +20 and +75 at level 2, and +30 with full
    // stamina at level 3; level 4 fills both and adds a pool of 20. The mattress doubles the
    // gains. Rain matters at level 1 only: no HP, half the stamina and 10 off suhu. Results stay
    // within 0 and 100: with the mattress at level 2, HP 90 + 40 ends at 100, and in the rain suhu
    // 5 - 10 ends at 0.
    struct Case {
        int level;
        bool rain, mattress;
        double hp, stamina, suhu;  // before
        double want_hp, want_stamina, want_suhu, want_pool;
        const char* toast;
    };
    const Case cases[] = {
        {1, true, true, 40, 10, 70, 40, 60, 60, 0,
         "Tidur di Tenda Darurat — hujan tembus! Stamina +50 saja. (Kasur Kulit: pulih 2x!)"},
        {1, true, false, 40, 10, 5, 40, 35, 0, 0, "Tidur di Tenda Darurat — hujan tembus! Stamina +25 saja."},
        {1, false, false, 40, 10, 70, 50, 60, 70, 0, "Tidur di Tenda Darurat! Hari ke-2 dimulai (Stamina +50, HP +10)"},
        {2, true, false, 40, 10, 70, 60, 85, 70, 0,
         "Tidur di Tenda Kulit (tahan hujan)! Hari ke-2 dimulai (Stamina +75, HP +20)"},
        {2, false, true, 90, 10, 70, 100, 100, 70, 0,
         "Tidur di Tenda Kulit (tahan hujan)! Hari ke-2 dimulai (Stamina +150, HP +40) (Kasur Kulit: pulih 2x!)"},
        {3, false, true, 50, 10, 70, 100, 100, 70, 0,
         "Tidur di Pondok Kayu (berpintu, aman)! Hari ke-2 dimulai (Stamina 100, HP +60) (Kasur Kulit: pulih 2x!)"},
        {4, true, false, 5, 1, 70, 100, 100, 70, 20,
         "Tidur di Rumah Kayu! Hari ke-2 dimulai (HP penuh, +20 stamina bonus pagi ini)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        // A new world for each case takes away the last case's mattress and puts the day back to
        // 1, which the toasts rely on when they announce day 2.
        game->start_fresh_world();
        toasts();
        game->shelter_level = c.level;
        game->is_raining = c.rain;
        if (c.mattress) game->_add_item("kasur_kulit", 1);
        // The vitals are set last, right before the sleep, so nothing in the preparation can shift
        // the numbers the results are worked out from.
        game->hp = c.hp;
        game->stamina = c.stamina;
        game->suhu = c.suhu;
        sleep_through_fade();
        EXPECT_DOUBLE_EQ(game->hp, c.want_hp);
        EXPECT_DOUBLE_EQ(game->stamina, c.want_stamina);
        EXPECT_DOUBLE_EQ(game->suhu, c.want_suhu);
        EXPECT_DOUBLE_EQ(game->stamina_bonus_pool, c.want_pool);
        const std::vector<std::string> t = toasts();
        // Searched for and not compared as a whole list, because the sleep also reports its
        // morning save.
        EXPECT_NE(std::find(t.begin(), t.end(), c.toast), t.end());
    }
}

TEST_F(ShelterTest, SleepWakesAtHalfPastSixOfTheNextDayAndSaves) {
    // Sleep adds one day whatever the hour. Going to bed at 2.0 on day 6 wakes on day 7, although
    // midnight has already passed, and a nap at noon on day 1 wakes on day 2.
    struct Case {
        int day;
        double hour;
        int want_day;
    };
    const Case cases[] = {{5, 23.0, 6}, {6, 2.0, 7}, {1, 12.0, 2}};
    for (const Case& c : cases) {
        game->day_count = c.day;
        game->time_of_day = c.hour;
        // Both flags start at the opposite of what is expected, so the checks below prove that the
        // sleep itself wrote them.
        game->auto_saved_today = true;
        game->slept_once = false;
        // Removes the save of the round before; otherwise the check for the file would pass from
        // the second case on even if nothing was saved.
        std::filesystem::remove(data_dir::file(SAVE_FILE));
        AudioSystem::get().take_played();
        game->_sleep_in_shelter();
        // Splits the 36 frames of sleep_through_fade into 12 and 24 to look at the world in
        // mid-fade. A change to the fade's length must keep the black screen after frame 12 and
        // the waking by frame 36.
        for (int i = 0; i < 12; i++) run_frame(*game, FIXED_DELTA);
        EXPECT_EQ(game->day_count, c.day) << "nothing happens before the screen is black";
        for (int i = 0; i < 24; i++) run_frame(*game, FIXED_DELTA);
        EXPECT_EQ(game->day_count, c.want_day);
        EXPECT_DOUBLE_EQ(game->time_of_day, 6.5);
        EXPECT_FALSE(game->auto_saved_today);
        EXPECT_TRUE(game->slept_once);
        EXPECT_TRUE(played(AudioSystem::get().take_played(), "SfxCraft"));
        EXPECT_TRUE(data_dir::exists(SAVE_FILE));
        const std::vector<std::string> t = toasts();
        // The save's toast has to be the last one, so it comes after the message about the sleep.
        EXPECT_EQ(t.back(), "Auto-Save pagi tersimpan!");
    }
}

TEST_F(ShelterTest, SleepSkipsTheMorningEvent) {
    // eggs, compost and the hours' drains belong to the clock's midnight, which a sleep never passes
    Node3D* coop = building("chicken_coop", 26.0, 30.0);
    coop->set_prop("count", 3);
    game->day_count = 5;
    game->time_of_day = 23.0;
    game->hunger = 40.0;
    game->thirst = 30.0;
    game->blood_skeletons_spawned_tonight = true;  // the event would clear it
    sleep_through_fade();
    EXPECT_EQ(game->day_count, 6);
    EXPECT_EQ(count("telur"), 0);
    // The bag was checked above and the chest is checked here, so eggs delivered to either place
    // would show.
    EXPECT_EQ(game->chest_storage.get("telur"), 0);
    EXPECT_EQ(variant_int(coop->get_prop("count")), 3);
    EXPECT_TRUE(game->blood_skeletons_spawned_tonight);
    EXPECT_DOUBLE_EQ(game->hunger, 40.0);
    EXPECT_DOUBLE_EQ(game->thirst, 30.0);
}

TEST_F(ShelterTest, BloodMoonTigersComeToOpenShelters) {
    // Levels 1 and 2 draw two tigers on a blood moon and the tiger armour takes one off, which
    // leaves 1 in the third case. From level 3 on none come, so armour makes no difference worth a
    // case.
    struct Case {
        int level;
        bool armour;
        int want;
    };
    const Case cases[] = {{1, false, 2}, {2, false, 2}, {2, true, 1}, {3, false, 0}, {4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.armour ? " with armour" : ""));
        game->start_fresh_world();
        game->animals_root->free_children();
        // The game holds plain pointers to some of the creatures just freed. They are cleared
        // along with them, so that no later frame follows a dangling one. Emptying the root also
        // means tigers() counts only those the sleep brings.
        game->tamed_pet = nullptr;
        game->dragon = nullptr;
        game->critters_root->free_children();  // their steps would draw from the seeded generator too
        game->dog = nullptr;
        toasts();
        game->shelter_level = c.level;
        game->equipped["body"] = c.armour ? "baju_harimau" : "";
        game->day_count = 5;
        game->time_of_day = 22.0;
        game->is_blood_moon = true;
        // Seeding has to stay the last step before the sleep. Building a world draws random
        // numbers as well, and any draw after this line would move the tigers' tries to other
        // spots.
        Rng::global().seed(3);  // a seed whose tries all land on dry ground
        sleep_through_fade();
        EXPECT_EQ(tigers(), c.want);
        const std::vector<std::string> t = toasts();
        const bool warned =
            std::find(t.begin(), t.end(),
                      "Harimau menyerang camp saat kau tidur! (Shelter tahap 1-2 tidak berpintu)") != t.end();
        // The warning and the tigers go together: it must appear when at least one came and be
        // absent otherwise.
        EXPECT_EQ(warned, c.want > 0);
    }
    // an ordinary night brings none, whatever the shelter
    game->start_fresh_world();
    game->animals_root->free_children();
    game->tamed_pet = nullptr;
    game->dragon = nullptr;
    game->time_of_day = 22.0;
    game->is_blood_moon = false;
    sleep_through_fade();
    EXPECT_EQ(tigers(), 0);
}

TEST_F(ShelterTest, ADeathDuringTheFadeIsNotSleptThrough) {
    game->hp = 30.0;
    game->_sleep_in_shelter();
    // Set between the call and the end of the fade, which is why this test runs the 36 frames
    // itself instead of using sleep_through_fade. The sleep has to look at the state again when
    // the screen is black, not just when it starts.
    game->state = MainSurvival::DEAD;  // a bite ended the game before the screen went black
    for (int i = 0; i < 36; i++) run_frame(*game, FIXED_DELTA);
    EXPECT_EQ(game->day_count, 1);
    // Day 1, hour 8.0 is where the new world began; the dead game's clock has not moved.
    EXPECT_DOUBLE_EQ(game->time_of_day, 8.0);
    EXPECT_DOUBLE_EQ(game->hp, 30.0);
    EXPECT_FALSE(game->slept_once);
    EXPECT_FALSE(data_dir::exists(SAVE_FILE));
}

TEST_F(ShelterTest, WakingOnTheRescueDayWinsWithoutRecovery) {
    // One sleep turns day 99 into 100. With the lighthouse at stage 3 and the signal fire lit,
    // that is the rescue, and victory cuts the waking short: HP stays at 40, and there is no save,
    // no slept_once and no sleep toast.
    game->day_count = 99;
    game->lighthouse_stage = 3;
    game->signal_fire_lit = true;
    game->hp = 40.0;
    sleep_through_fade();
    EXPECT_EQ(game->day_count, 100);
    EXPECT_TRUE(game->rescue_pending);
    EXPECT_EQ(game->state, MainSurvival::VICTORY);
    EXPECT_DOUBLE_EQ(game->hp, 40.0);
    EXPECT_FALSE(game->slept_once);
    EXPECT_FALSE(data_dir::exists(SAVE_FILE));
    for (const std::string& t : toasts()) EXPECT_EQ(t.find("Tidur di"), std::string::npos) << t;
}

TEST_F(ShelterTest, TheActionKeySleepsNearAnyShelter) {
    const Vector3 s = camp_shelter()->position;
    // Only the day and the flag are checked after this, since the key is what is under test; the
    // exact recovery is covered by the tests that call the sleep directly.
    stand_at(s.x, s.z + 2.6);  // behind it, clear of the camp fire and the story's phone
    press();
    wait(0.3);
    EXPECT_EQ(game->day_count, 2);
    EXPECT_TRUE(game->slept_once);
}

// ---- the lighthouse --------------------------------------------------------------------------

class LighthouseTest : public ShelterTest {
public:
    // The base SetUp must run first, as it makes the game used here. The player then stands 3.5
    // from the lighthouse, so that press() acts on it, with an empty bag, so that a test's counts
    // and shortages come only from what it adds.
    void SetUp() override {
        ShelterTest::SetUp();
        // nothing may bite the player while the tests stand about
        game->animals_root->free_children();
        game->tamed_pet = nullptr;
        game->dragon = nullptr;
        stand_at(IslandTerrain::LIGHTHOUSE_POS.x, IslandTerrain::LIGHTHOUSE_POS.z + 3.5);
        game->inventory.clear();
    }
    // Read from the game on every call, so that no test keeps a pointer to the site across a
    // rebuild or a load.
    Node3D* site() { return game->lighthouse_site; }
    // Takes a path such as "LighthouseHead/Lamp" and gives null both when the node is absent and
    // when it has another type, so a non-null result also confirms the type.
    template <class T>
    T* part(const std::string& path) {
        return dynamic_cast<T*>(site()->get_node(path));
    }
};

TEST_F(LighthouseTest, FreshWorldStandsARuinWithoutLightOrCollision) {
    ASSERT_NE(site(), nullptr);
    EXPECT_EQ(MainSurvival::_build_type_of(site()), "lighthouse_site");
    EXPECT_EQ(site()->parent(), game->buildings_root);
    EXPECT_FLOAT_EQ(site()->position.y, float(game->_ground_height_at(-6.0, -8.0)));
    EXPECT_NE(part<MeshInstance3D>("Stub"), nullptr);
    EXPECT_NE(part<MeshInstance3D>("Base"), nullptr);
    for (Node* child : site()->children()) {
        EXPECT_EQ(dynamic_cast<Light3D*>(child), nullptr) << child->name();
        EXPECT_EQ(dynamic_cast<CollisionShape3D*>(child), nullptr) << child->name();
    }
    EXPECT_EQ(site()->find_child("LighthouseHead"), nullptr);
}

TEST_F(LighthouseTest, RepairsClimbThreeStagesBrighteningTheLamp) {
    // Each row holds one stage's price and the look that follows. Range is shared by the beam and
    // the glow. At stage 1 the beam already exists but has energy 0, so only the glow gives light;
    // the reflector comes with stage 3.
    struct Case {
        std::vector<std::pair<std::string, int>> cost;
        const char* toast;
        float lamp, glow, range, beam;
        bool reflector;
    };
    const Case cases[] = {
        {{{"wood", 5}, {"stone", 3}},
         "Mercusuar naik ke tahap 1: Struktur (lampu redup)!",
         0.8f,
         1.0f,
         8.0f,
         0.0f,
         false},
        {{{"kaca", 3}}, "Mercusuar naik ke tahap 2: Kaca (lampu terang)!", 3.0f, 4.0f, 20.0f, 4.0f, false},
        {{{"minyak", 3}, {"reflektor_emas", 1}},
         "Mercusuar naik ke tahap 3: Minyak + Reflektor Emas (lampu penuh)!",
         5.0f,
         8.0f,
         38.0f,
         8.0f,
         true},
    };
    int stage = 0;
    for (const Case& c : cases) {
        stage++;
        // One more than the price of each material goes in, so a single one must be left over: 6
        // wood and 4 stone for stage 1 leave 1 and 1. Taking too much or too little both show.
        for (const auto& [id, qty] : c.cost) game->_add_item(id, qty + 1);
        AudioSystem::get().take_played();
        press();
        EXPECT_EQ(game->lighthouse_stage, stage);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_TRUE(played(AudioSystem::get().take_played(), "SfxFanfare"));
        for (const auto& [id, qty] : c.cost) EXPECT_EQ(count(id), 1) << id << ": exactly the cost is taken";
        // Drops the leftovers, so the next stage is paid only from what its own round adds.
        game->inventory.clear();

        ASSERT_NE(part<Node3D>("LighthouseHead"), nullptr);
        EXPECT_FLOAT_EQ(part<Node3D>("LighthouseHead")->position.y, 6.3f);
        EXPECT_EQ(site()->find_child("Stub"), nullptr) << "the ruin is gone";
        auto* lamp = part<MeshInstance3D>("LighthouseHead/Lamp");
        ASSERT_NE(lamp, nullptr);
        EXPECT_FLOAT_EQ(lamp->material->emission_energy, c.lamp);
        auto* beam = part<Light3D>("LighthouseHead/Beam");
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->kind, Light3D::Kind::Spot);
        EXPECT_FLOAT_EQ(beam->energy, c.beam);
        EXPECT_FLOAT_EQ(beam->range, c.range);
        EXPECT_FLOAT_EQ(beam->spot_angle_deg, 26.0f);
        auto* glow = part<Light3D>("Glow");
        ASSERT_NE(glow, nullptr);
        EXPECT_FLOAT_EQ(glow->energy, c.glow);
        EXPECT_FLOAT_EQ(glow->range, c.range);
        EXPECT_EQ(part<MeshInstance3D>("LighthouseHead/Reflector") != nullptr, c.reflector);
        auto* col = part<CollisionShape3D>("TowerCollision");
        ASSERT_NE(col, nullptr);
        EXPECT_FLOAT_EQ(col->radius, 1.35f);
        EXPECT_FLOAT_EQ(col->height, 5.5f);
        wait(0.4);  // the press cooldown
    }
    // a fourth press only says so
    game->_add_item("wood", 5);
    // The wood added above would be lost if a finished lighthouse still charged for stage 1, hence
    // the count of 5 at the end.
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Mercusuar sudah tahap 3 — lampunya menyala penuh!"});
    EXPECT_EQ(game->lighthouse_stage, 3);
    EXPECT_EQ(count("wood"), 5);
}

TEST_F(LighthouseTest, MissingMaterialsNameTheFirstShortfallAndTakeNothing) {
    // Each bag falls short in one material, which the toast must name: 5 wood and 2 stone cover
    // the wood, but not the 3 stone. The cases cover both a material that is absent and one that
    // is too few.
    struct Case {
        int stage;
        std::vector<std::pair<std::string, int>> bag;
        const char* toast;
    };
    const Case cases[] = {
        {0, {{"wood", 5}, {"stone", 2}}, "Bahan kurang untuk tahap 1: Batu Kali!"},
        {0, {{"stone", 3}}, "Bahan kurang untuk tahap 1: Kayu Gelondong!"},
        {1, {{"kaca", 2}}, "Bahan kurang untuk tahap 2: Kaca Jendela!"},
        {2, {{"minyak", 3}}, "Bahan kurang untuk tahap 3: Reflektor Emas!"},
        {2, {{"reflektor_emas", 1}, {"minyak", 1}}, "Bahan kurang untuk tahap 3: Minyak Hewan!"},
    };
    for (const Case& c : cases) {
        // Setting the number is enough, since the press takes the price from the stage and not
        // from the tower's look.
        game->lighthouse_stage = c.stage;
        game->inventory.clear();
        for (const auto& [id, qty] : c.bag) game->_add_item(id, qty);
        // A copy, compared entry by entry after the press. It would reveal a repair that took the
        // wood before noticing that the stone was short.
        const ItemCounts before = game->inventory;
        press();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(game->lighthouse_stage, c.stage);
        EXPECT_EQ(game->inventory.entries(), before.entries());
        wait(0.4);
    }
}

TEST_F(LighthouseTest, TheLampTurnsFromStageTwo) {
    // Finds the head anew on each call, because every refresh builds a new one.
    auto head_yaw = [&] { return part<Node3D>("LighthouseHead")->rotation.y; };
    game->lighthouse_stage = 1;
    // A stage set by hand changes nothing visible until this call rebuilds the tower.
    game->_refresh_lighthouse_visual();
    step(30);
    EXPECT_FLOAT_EQ(head_yaw(), 0.0f) << "stage 1 stands still";
    game->lighthouse_stage = 2;
    game->_refresh_lighthouse_visual();
    step(60);
    // 60 steps turn the head by 1.4, so 30 steps make 0.7. Stage 3 below reads 0.7 and not 2.1,
    // because its rebuilt head starts from 0 again and turns at the same speed.
    EXPECT_NEAR(head_yaw(), 1.4, 1e-3);
    game->lighthouse_stage = 3;
    game->_refresh_lighthouse_visual();
    step(30);
    EXPECT_NEAR(head_yaw(), 0.7, 1e-3);
}

TEST_F(LighthouseTest, FromStageOneTheTowerBlocksThePlayer) {
    game->lighthouse_stage = 1;
    game->_refresh_lighthouse_visual();
    const Vector3 centre = site()->position;
    const float start_x = centre.x + 4.0f;
    // Starts 4 to the side of the tower on the same z, so the walk aims straight at its centre,
    // and slightly above the ground so as not to begin inside it.
    game->player->position = Vector3(start_x, float(game->_ground_height_at(start_x, centre.z)) + 0.05f, centre.z);
    for (int i = 0; i < 90; i++) {
        // Set again on every step, because sliding along a hit may change the velocity and the
        // push would then die away. The small downward part holds the player to the ground.
        game->player->velocity = Vector3(-4.0f, -1.0f, 0.0f);
        game->player->move_and_slide(float(FIXED_DELTA));
    }
    // The tower's radius is 1.35, as the repair test checks. The player must stay more than 1.35 +
    // 0.42 - 0.05 = 1.72 from the centre; without the collision he would walk on through it.
    EXPECT_GT(game->player->position.x - centre.x, 1.35f + 0.42f - 0.05f);
}

TEST_F(LighthouseTest, RepairToStageThreeOnTheRescueDayStartsTheRescue) {
    // Day and signal fire are ready and only the third stage is missing, so the repair itself must
    // check for the rescue; no sleep or new day comes along to do it.
    game->day_count = 100;
    game->lighthouse_stage = 2;
    game->signal_fire_lit = true;
    game->_add_item("minyak", 3);
    game->_add_item("reflektor_emas", 1);
    press();
    EXPECT_EQ(game->lighthouse_stage, 3);
    EXPECT_TRUE(game->rescue_pending);
    EXPECT_NE(game->rescue_ship, nullptr);
}

TEST_F(LighthouseTest, TheLoadedStageIsRebuilt) {
    game->lighthouse_stage = 2;
    game->_refresh_lighthouse_visual();
    ASSERT_TRUE(game->save_world(false));
    game->start_fresh_world();
    // The new world must show the ruin first. Otherwise the checks after the load could pass on a
    // tower left over from before.
    EXPECT_NE(site()->find_child("Stub"), nullptr);
    ASSERT_TRUE(game->load_world());
    EXPECT_EQ(game->lighthouse_stage, 2);
    ASSERT_NE(site(), nullptr);
    // Loading must replace the new world's ruin, not put a second site beside it.
    EXPECT_EQ(game->_buildings_of_type("lighthouse_site").size(), 1u);
    EXPECT_NE(part<MeshInstance3D>("LanternGlass"), nullptr);
    // 4.0 is the glow of stage 2 in the repair test, so the load restored the look as well as the
    // number.
    EXPECT_FLOAT_EQ(part<Light3D>("Glow")->energy, 4.0f);
}

// ---- the signal fire -------------------------------------------------------------------------

TEST_F(LighthouseTest, ASignalFireIsLitOnceWithAMatchAndBurnsForGood) {
    // Lighting sets two things: "lit" on the fire's own node and signal_fire_lit for the whole
    // game. Both are checked before and after, since the rescue reads the game's flag while each
    // fire's look belongs to its node.
    Node3D* fire = building("signal_fire", 10.0, 30.0);
    stand_at(10.0, 32.0);
    // The flame is part of the fire from the start and is only shown or hidden, so its visibility
    // is what tells the state.
    auto flame_shown = [&](Node3D* f) { return f->find_child("FlameMesh")->visible; };

    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Butuh Korek (x1) untuk menyalakan api sinyal!"});
    EXPECT_FALSE(variant_bool(fire->get_prop("lit")));
    EXPECT_FALSE(game->signal_fire_lit);

    // One match for each of the two fires: the count goes from 2 to 1 here, stays at 1 when the
    // lit fire is pressed again, and reaches 0 with the second fire.
    game->_add_item("korek", 2);
    wait(0.4);
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"API SINYAL MENYALA! Cahayanya terlihat dari laut!"});
    EXPECT_TRUE(variant_bool(fire->get_prop("lit")));
    EXPECT_TRUE(game->signal_fire_lit);
    EXPECT_EQ(count("korek"), 1);
    EXPECT_TRUE(flame_shown(fire));
    EXPECT_TRUE(fire->find_child("SignalBeam")->visible);
    EXPECT_TRUE(dynamic_cast<Particles3D*>(fire->find_child("FireFX"))->emitting);
    EXPECT_FLOAT_EQ(dynamic_cast<Light3D*>(fire->find_child("FireLight"))->energy, 6.0f);

    // it never goes out, and is no campfire
    wait(5.0);
    EXPECT_TRUE(variant_bool(fire->get_prop("lit")));
    EXPECT_FALSE(game->_any_campfire_lit());
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Api sinyal sudah menyala terang!"});
    EXPECT_EQ(count("korek"), 1);

    // a second one is lit the same way
    Node3D* second = building("signal_fire", 16.0, 36.0);
    stand_at(16.0, 38.0);
    wait(0.4);
    press();
    // The game's flag is already set by the first fire, so this shows that a press goes by the
    // fire's own "lit" and still lights and charges for the second.
    EXPECT_EQ(toasts(), std::vector<std::string>{"API SINYAL MENYALA! Cahayanya terlihat dari laut!"});
    EXPECT_TRUE(flame_shown(second));
    EXPECT_EQ(count("korek"), 0);
}

TEST_F(LighthouseTest, SignalFireStateShowsOnItsPartsAndSkipsMissingOnes) {
    Node3D* fire = building("signal_fire", 10.0, 30.0);
    // Lit first, so that the call below has something to put out and the checks cannot pass on a
    // fire that was dark from the start.
    game->_set_signal_fire_state(fire, true);
    game->_set_signal_fire_state(fire, false);
    EXPECT_FALSE(fire->find_child("FlameMesh")->visible);
    EXPECT_FALSE(fire->find_child("SignalBeam")->visible);
    EXPECT_FALSE(dynamic_cast<Particles3D*>(fire->find_child("FireFX"))->emitting);
    EXPECT_FLOAT_EQ(dynamic_cast<Light3D*>(fire->find_child("FireLight"))->energy, 0.0f);

    // a saved lit record comes back lit
    Node3D* loaded = game->_spawn_building_node("signal_fire", Vector3(12.0f, 1.0f, 30.0f), 0.0, {{"lit", true}});
    EXPECT_TRUE(variant_bool(loaded->get_prop("lit")));
    EXPECT_TRUE(loaded->find_child("FlameMesh")->visible);

    // a bare one only takes the flag
    Node3D* bare = game->buildings_root->make_child<Node3D>("bare_fire");
    // This node has none of the flame, beam, smoke or light children, so each lookup must be
    // checked before use, while "lit" is still stored.
    game->_set_signal_fire_state(bare, true);
    EXPECT_TRUE(variant_bool(bare->get_prop("lit")));
    // Nothing to compare afterwards: the check is that a null fire is passed over without a crash.
    game->_set_signal_fire_state(nullptr, true);
}

}  // namespace
