// The quest line and its banner, the victory conditions at the day start, the rescue ship and endless mode.
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "spine_fixture.h"
#include <algorithm>

namespace {

// Expected for each of the six steps, and compared as a whole string, so a change of wording in
// the game must be made here too.
const char* const MISSION_DONE = "MISI SELESAI! Objektif baru diperbarui.";
const char* const RESCUE_COMING = "Semua syarat terpenuhi! Kapal penyelamat datang BESOK PAGI!";
const char* const DAY100_TOAST = "Hari ke-100! Mercusuar/api sinyal belum siap — lanjutkan sampai siap (tidak gagal).";

// Gives each test a fresh world in play with no animals, no sounds waiting and a toast count of
// zero, so the counts a test reads are its own. The helpers read the labels and nodes a player
// would see rather than the fields behind them.
class QuestTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        game->start_fresh_world();
        game->animals_root->free_children();  // nothing may bite during a long test
        // Starting a world may queue sounds, and taking the list here keeps them out of the first
        // fanfares() count.
        AudioSystem::get().take_played();
        game->toast_count = 0;
    }

    std::string banner() { return game->get_node_as<Label>("UI/HUD/QuestBanner/LblQuest")->text; }
    std::string victory_text() { return game->get_node_as<Label>("UI/VictoryPanel/VBox/LblVictoryStats")->text; }
    bool victory_shown() { return game->get_node("UI/VictoryPanel")->visible; }
    // Counting takes the list of played sounds, so a second call sees just what was played after
    // the first. Read it once for each span of time to be checked.
    int fanfares() {
        const std::vector<std::string> played = AudioSystem::get().take_played();
        return int(std::count(played.begin(), played.end(), "SfxFanfare"));
    }
    // Counts nodes by the start of their name instead of trusting rescue_ship, so a second ship
    // would show up even if the pointer named just one of them.
    int ships() {
        int n = 0;
        for (Node* c : game->m4_root->children()) n += c->name().rfind("RescueShip", 0) == 0;
        return n;
    }
    // Lights the first campfire the game lists; at() throws if there is none, which fails the test
    // instead of reading past the end.
    void light_camp_fire() { game->_light_campfire(game->_get_campfire_nodes().at(0)); }
    // Sets the day and both goals directly and runs no check, so the caller decides whether a day
    // start or a direct call to the check comes upon them.
    void meet_rescue_goals(int day) {
        game->day_count = day;
        game->lighthouse_stage = 3;
        game->signal_fire_lit = true;
    }
    // One update that crosses midnight.
    void step_over_midnight() {
        // One step adds about 0.0013 hours (the morning save test goes from 5.9 to 6.86 in 720
        // steps), so 23.999 passes 24 in a single step.
        game->time_of_day = 23.999;
        game->was_night = true;  // no nightfall event in the same step
        step();
    }
};

}  // namespace

// Each step's own condition moves it on by one, with the toast, the fanfare and the next banner.
TEST_F(QuestTest, EachObjectiveAdvancesTheLineByOne) {
    // The step to start from, an action that fulfils its condition and no later one, and the
    // banner expected once the line has moved on.
    struct Case {
        int step;
        std::function<void(MainSurvival&)> meet;
        const char* next_banner;
    };
    // The row for step n must end at step n + 1, and the banner counts from one: row 1 holds 5
    // wood and 3 stone, moves to step 2 and shows "MISI 3/6". Row 5 leaves the numbered missions
    // and shows the closing text.
    const Case cases[] = {
        {0, [this](MainSurvival&) { light_camp_fire(); },
         "MISI 2/6: Kumpulkan 5 Kayu & 3 Batu (tebang & tambang di hutan)."},
        {1,
         [](MainSurvival& g) {
             g.inventory.set("wood", 5);
             g.inventory.set("stone", 3);
         },
         "MISI 3/6: Buat Kapak Batu di menu Craft (C)."},
        {2, [](MainSurvival& g) { g.inventory.set("stone_axe", 1); },
         "MISI 4/6: Masak pertama di api unggun yang menyala."},
        {3, [](MainSurvival& g) { g.cooked_once = true; }, "MISI 5/6: Tidur pertama di shelter camp."},
        {4, [](MainSurvival& g) { g.slept_once = true; },
         "MISI 6/6: Bertahan Blood Moon pertama (hari 5) — api unggun menolak harimau!"},
        {5, [](MainSurvival& g) { g.day_count = 6; },
         "MISI AWAL SELESAI! Tujuan akhir: bertahan sampai Hari 100 + Mercusuar tahap 3 + Api Sinyal di pantai!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A new world for each row, as wood, the axe or a cooked meal from an earlier row could
        // otherwise fulfil a condition too early.
        game->start_fresh_world();
        game->animals_root->free_children();
        game->quest_step = c.step;
        // An update before the condition is met must leave the step alone, which shows that the
        // action below is what moves it.
        step();
        EXPECT_EQ(game->quest_step, c.step) << "advanced before its condition held";
        c.meet(*game);
        // Cleared after the action, because lighting the fire may bring a toast or sound of its
        // own that would spoil the counts of one.
        AudioSystem::get().take_played();
        game->toast_count = 0;
        // Called directly instead of through step(), so nothing else in a game update can add a
        // toast or a fanfare.
        game->_update_quest_progression();
        EXPECT_EQ(game->quest_step, c.step + 1);
        EXPECT_EQ(game->toast_count, 1);
        EXPECT_EQ(game->last_toast.text, MISSION_DONE);
        EXPECT_EQ(game->last_toast.color, "#34d399");
        EXPECT_EQ(fanfares(), 1);
        EXPECT_EQ(banner(), c.next_banner);
    }
}

TEST_F(QuestTest, GatheringFirstThenLightingAdvancesTwiceOnTwoUpdates) {
    EXPECT_EQ(banner(), "");  // nothing set it before the first update
    // 6 wood and 4 stone already cover the second mission's 5 and 3, yet the line must wait at
    // step 0 until the fire burns.
    game->inventory.set("wood", 6);
    game->inventory.set("stone", 4);
    step(3);
    EXPECT_EQ(game->quest_step, 0);
    EXPECT_EQ(
        banner(),
        "MISI 1/6: Belajar nyalakan api — kumpulkan kayu, lalu nyalakan api unggun di camp (22,24) pakai korek [E].");
    EXPECT_EQ(game->toast_count, 0);

    light_camp_fire();
    game->toast_count = 0;
    // One call moves the line by one step at most: the fire takes it from 0 to 1, the next call
    // finds the stock and takes it to 2, and the third stops for want of an axe.
    game->_update_quest_progression();
    EXPECT_EQ(game->quest_step, 1);
    game->_update_quest_progression();
    EXPECT_EQ(game->quest_step, 2);
    EXPECT_EQ(game->toast_count, 2);
    game->_update_quest_progression();
    EXPECT_EQ(game->quest_step, 2) << "the axe is not made yet";
}

TEST_F(QuestTest, StoneAxeInTheToolSlotCountsToo) {
    game->quest_step = 2;
    game->equipped["tool"] = "stone_axe";
    // With an axe in the bag as well, the advance would prove nothing about the tool slot.
    ASSERT_FALSE(game->inventory.has("stone_axe"));
    game->_update_quest_progression();
    EXPECT_EQ(game->quest_step, 3);
}

TEST_F(QuestTest, BloodMoonStepEndsAtTheMidnightIntoDaySix) {
    game->quest_step = 5;
    game->day_count = 5;
    // Day 5 itself is not enough; the step ends when the day count reaches 6.
    step();
    EXPECT_EQ(game->quest_step, 5);
    step_over_midnight();
    EXPECT_EQ(game->day_count, 6);
    EXPECT_EQ(game->quest_step, 6);
}

TEST_F(QuestTest, EndlessBannerWinsOverEveryStep) {
    game->endless_mode = true;
    // The first step, a middle one and the finished line have three different banners in normal
    // play, and the endless text must replace each of them.
    for (int s : {0, 3, 6}) {
        game->quest_step = s;
        game->_update_quest_progression();
        EXPECT_EQ(banner(), "MODE ENDLESS SURVIVAL: Bertahanlah selama mungkin! (Blood Moon tiap kelipatan 5 Hari)");
    }
    EXPECT_EQ(game->quest_step, 6) << "the line itself keeps running in endless mode";
}

// Day 99 with everything ready: the rollover into day 100 sets the rescue and wins in the same step.
TEST_F(QuestTest, RolloverIntoDayHundredWithEverythingReadyWinsAtOnce) {
    // Both goals are met a day early, so the day count is all that holds the rescue back in the
    // first step.
    meet_rescue_goals(99);
    step();
    EXPECT_FALSE(game->rescue_pending) << "nothing before day 100";
    EXPECT_EQ(game->rescue_ship, nullptr);

    step_over_midnight();
    EXPECT_EQ(game->day_count, 100);
    EXPECT_TRUE(game->rescue_pending);
    EXPECT_EQ(game->state, MainSurvival::VICTORY);
    EXPECT_TRUE(victory_shown());
    EXPECT_FALSE(game->hud->visible);
    ASSERT_NE(game->rescue_ship, nullptr);
    EXPECT_EQ(game->rescue_ship->parent(), game->m4_root);
    // The reminder belongs to a day 100 without the goals, so its flag must stay unset on this
    // path.
    EXPECT_FALSE(game->day100_toast_done);
    EXPECT_EQ(game->last_toast.text, RESCUE_COMING);
    EXPECT_EQ(fanfares(), 2);  // the announcement and the victory
    EXPECT_NE(victory_text().find("SELAMAT! Kamu bertahan 100 hari di Pulau Kirau!"), std::string::npos);

    // The world stands frozen behind the panel.
    const double t = game->time_of_day;
    // In play, 30 steps would move the clock by about 0.04 hours; the exact comparison shows that
    // it does not move at all.
    step(30);
    EXPECT_EQ(game->time_of_day, t);
}

TEST_F(QuestTest, DayHundredWithoutTheGoalsOnlyReminds) {
    struct Case {
        int stage;
        bool fire;
    };
    // Neither goal is enough alone: stage 3 without the signal fire and the fire with stage 2 both
    // end in the reminder, as does having neither.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.stage);
        game->start_fresh_world();
        game->animals_root->free_children();
        game->day_count = 99;
        game->lighthouse_stage = c.stage;
        game->signal_fire_lit = c.fire;
        game->toast_count = 0;
        step_over_midnight();
        EXPECT_EQ(game->state, MainSurvival::PLAYING);
        EXPECT_FALSE(game->rescue_pending);
        EXPECT_TRUE(game->day100_toast_done);
        EXPECT_EQ(game->last_toast.text, DAY100_TOAST);
        // only once: the next midnight says nothing of it
        game->last_toast = {};
        // The toast was emptied just above, so a text left over from day 100 cannot pass for a
        // second reminder. The game is still in play, so the day moves on to 101.
        step_over_midnight();
        EXPECT_EQ(game->day_count, 101);
        EXPECT_NE(game->last_toast.text, DAY100_TOAST);
    }
}

// Goals met in the middle of a day: the ship comes at once, victory waits for the next day start.
TEST_F(QuestTest, GoalsMetMidDayCallTheShipAndWinAtMidnight) {
    // Day 120 shows that the rescue can be called on a day after 100, not just on day 100 itself.
    meet_rescue_goals(120);
    game->time_of_day = 12.0;
    game->_check_victory_conditions();
    EXPECT_TRUE(game->rescue_pending);
    ASSERT_NE(game->rescue_ship, nullptr);
    EXPECT_EQ(game->state, MainSurvival::PLAYING);
    EXPECT_EQ(game->last_toast.text, RESCUE_COMING);
    EXPECT_EQ(game->last_toast.color, "#facc15");
    EXPECT_EQ(fanfares(), 1);

    // A second check and a second spawn change nothing.
    Node3D* ship = game->rescue_ship;
    // The check announces the rescue when it first becomes pending, so the toast count and the
    // ship's pointer are kept here to prove that repeats add neither a toast nor a ship.
    const int toasts = game->toast_count;
    game->_check_victory_conditions();
    game->_spawn_rescue_ship();
    EXPECT_EQ(game->toast_count, toasts);
    EXPECT_EQ(game->rescue_ship, ship);
    EXPECT_EQ(ships(), 1);

    step();
    EXPECT_EQ(game->state, MainSurvival::PLAYING);
    // The pending rescue turns into victory at this day start, after the count has gone from 120
    // to 121, which is the number the panel must show.
    step_over_midnight();
    EXPECT_EQ(game->state, MainSurvival::VICTORY);
    EXPECT_EQ(game->rescue_ship, ship);
    EXPECT_NE(victory_text().find("Hari bertahan: 121\n"), std::string::npos);
}

TEST_F(QuestTest, CheckIsIgnoredOutsidePlay) {
    meet_rescue_goals(100);
    // The day and both goals would be enough in play, so the state alone must stop the check.
    game->state = MainSurvival::DEAD;
    game->_check_victory_conditions();
    EXPECT_FALSE(game->rescue_pending);
    EXPECT_EQ(game->rescue_ship, nullptr);
}

TEST_F(QuestTest, ShipAnchorsOffshoreAndBobs) {
    // Spawned directly, without the day or the goals, since the test is about the ship and not
    // about what calls it.
    game->_spawn_rescue_ship();
    Node3D* ship = game->rescue_ship;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->name(), "RescueShip");
    EXPECT_FLOAT_EQ(ship->position.x, 62.0f);
    EXPECT_FLOAT_EQ(ship->position.z, 28.0f);
    for (const char* part : {"Hull", "Mast", "Sail", "LampLight", "LampGlobe"})
        EXPECT_NE(ship->find_child(part), nullptr) << part;
    // The cast gives null for a missing node and for one of another type, so the assertion below
    // covers both before the pointer is used.
    auto* hull = dynamic_cast<MeshInstance3D*>(ship->find_child("Hull"));
    ASSERT_NE(hull, nullptr);
    EXPECT_FLOAT_EQ(hull->position.y, 0.9f);
    auto* lamp = dynamic_cast<Light3D*>(ship->find_child("LampLight"));
    ASSERT_NE(lamp, nullptr);
    EXPECT_FLOAT_EQ(lamp->energy, 4.0f);
    EXPECT_FLOAT_EQ(lamp->range, 18.0f);

    // bobbing stays within 0.1 +- 0.12
    for (int i = 0; i < 20; i++) {
        // Samples the height every 6 steps over 120 steps; the extra 1e-4 in the bounds allows for
        // float rounding at the ends of the range, -0.02 and 0.22.
        step(6);
        EXPECT_GE(ship->position.y, 0.1f - 0.12f - 1e-4f);
        EXPECT_LE(ship->position.y, 0.1f + 0.12f + 1e-4f);
    }
}

TEST_F(QuestTest, VictoryTextLines) {
    // Covers the placeholder for no titles, the comma between several and the suffix for the gold
    // skin. Each titles_line carries its own line breaks, so it fits between the fixed parts of
    // the text.
    struct Case {
        std::vector<std::string> titles;
        bool gold;
        const char* titles_line;
    };
    const Case cases[] = {
        {{}, false, "\nGelar: — (belum ada)\n"},
        {{}, true, "\nGelar: — (belum ada) + Skin Emas\n"},
        {{"Penjelajah", "Pemburu"}, false, "\nGelar: Penjelajah, Pemburu\n"},
        {{"Penjelajah"}, true, "\nGelar: Penjelajah + Skin Emas\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles_line);
        // The case before may have left the game in victory, so play is restored before the next
        // trigger.
        game->state = MainSurvival::PLAYING;
        // Any number other than 100 will do here: it must appear in the greeting and again in the
        // statistics.
        game->day_count = 104;
        game->titles = c.titles;
        game->premium_skin_gold = c.gold;
        game->monsters_killed = 12;
        game->traces_found = {"a", "b"};
        game->_trigger_victory();
        // The first literals join into one, and the std::string makes the + legal, as two plain
        // char pointers cannot be added. The two traces set above must come out as "2/6".
        const std::string expected =
            "SELAMAT! Kamu bertahan 104 hari di Pulau Kirau!\n"
            "Mercusuar tahap 3 menyala + Api Sinyal di pantai terlihat dari laut.\n"
            "Kapal penyelamat menjemputmu pagi ini — atau lanjutkan Endless Survival Mode!\n\n"
            "— Statistik —\nHari bertahan: 104\nMercusuar: tahap 3 (lampu penuh)\nApi sinyal: menyala" +
            std::string(c.titles_line) + "Monster dikalahkan: 12\nJejak Darma ditemukan: 2/6";
        EXPECT_EQ(victory_text(), expected);
    }
}

// Endless mode goes on; the still-pending rescue stops the game again at every later day start.
TEST_F(QuestTest, EndlessModeResumesAndEachDayStartWinsAgain) {
    meet_rescue_goals(99);
    step_over_midnight();
    ASSERT_EQ(game->state, MainSurvival::VICTORY);

    game->_on_btn_endless_continue_pressed();
    EXPECT_EQ(game->state, MainSurvival::PLAYING);
    EXPECT_TRUE(game->endless_mode);
    EXPECT_FALSE(victory_shown());
    EXPECT_TRUE(game->hud->visible);
    EXPECT_EQ(game->last_toast.text, "Mode Endless Survival aktif! Bertahanlah melewati Malam Purnama Merah!");
    // The button changes the mode, but the banner is rewritten by an update, so one step has to
    // run before it is read.
    step();
    EXPECT_EQ(banner(), "MODE ENDLESS SURVIVAL: Bertahanlah selama mungkin! (Blood Moon tiap kelipatan 5 Hari)");

    // The day goes from 100 to 101, and the panel must show the new number rather than the one
    // from the first victory.
    step_over_midnight();
    EXPECT_EQ(game->state, MainSurvival::VICTORY);
    EXPECT_TRUE(victory_shown());
    EXPECT_NE(victory_text().find("Hari bertahan: 101\n"), std::string::npos);
    EXPECT_EQ(ships(), 1) << "still the one ship";
}

TEST_F(QuestTest, EndlessButtonDoesNothingOutsideVictory) {
    // A dead player must not get back into play through this button.
    game->state = MainSurvival::DEAD;
    game->_on_btn_endless_continue_pressed();
    EXPECT_EQ(game->state, MainSurvival::DEAD);
    EXPECT_FALSE(game->endless_mode);
}

TEST_F(QuestTest, PendingRescueSurvivesSaveAndLoad) {
    meet_rescue_goals(100);
    game->_check_victory_conditions();
    ASSERT_TRUE(game->save_world(false));
    // The fresh world removes the ship, so the one found after the load can come from nothing but
    // the saved pending flag.
    game->start_fresh_world();
    EXPECT_EQ(game->rescue_ship, nullptr);
    EXPECT_EQ(ships(), 0) << "a fresh world sends the old ship away";
    ASSERT_TRUE(game->load_world());
    EXPECT_TRUE(game->rescue_pending);
    ASSERT_NE(game->rescue_ship, nullptr);
    EXPECT_EQ(ships(), 1);
    // Day 100 with a pending rescue loads into play, not into victory, which again waits for a day
    // start.
    EXPECT_EQ(game->state, MainSurvival::PLAYING);
}
