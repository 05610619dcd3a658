// The game's console fields and commands: reading, refusing bad input without losing anything.
#include "spine_fixture.h"
#include "engine/base/console.h"
#include "engine/scene/camera3d.h"
#include <nlohmann/json.hpp>
#include <sstream>

// Feeds single command lines to a console bound to the test's game and checks both the printed
// text and the state left behind. run() sends one line and returns its output with an optional
// success flag. The refusal tests compare a full dump taken before and after, so a bad line that
// alters any dumped field is caught even when its message is right. Most tests begin with the new
// command, because fields and commands act on a started world; the refused Continue is tested from
// the menu instead.
class SpineConsoleTest : public SpineTest {
protected:
    std::unique_ptr<Console> console;
    void SetUp() override {
        SpineTest::SetUp();
        // Needs the game made by the base SetUp, and must come before register_console, which adds
        // the game's fields and commands to it.
        console = std::make_unique<Console>(*game);
        game->register_console(*console);
    }
    void TearDown() override {
        // Dropped before the base TearDown, since its commands refer to the game and must not
        // outlive it.
        console.reset();
        SpineTest::TearDown();
    }
    // Runs one line; returns what it printed.
    std::string run(const std::string& line, bool* ok = nullptr) {
        // A new stream for each line, so the returned text holds that line's output alone and can
        // be compared exactly.
        std::ostringstream out;
        bool good = console->run_line(line, 1, out);
        if (ok) *ok = good;
        return out.str();
    }
};

TEST_F(SpineConsoleTest, FieldsReadAsJson) {
    run("new");
    // Strings are printed with their JSON quotes and absent values as null, so the output can be
    // told apart from a bare word.
    EXPECT_EQ(run("get state"), "state = \"PLAYING\"\n");
    EXPECT_EQ(run("get day_count"), "day_count = 1\n");
    EXPECT_EQ(run("get equipped"),
              "equipped = {\"bag\":\"\",\"body\":\"\",\"feet\":\"\",\"head\":\"\",\"tool\":\"\",\"weapon\":\"\"}\n");
    EXPECT_EQ(run("get tamed_pet"), "tamed_pet = null\n");
    EXPECT_EQ(run("get last_toast"), "last_toast = null\n");
}

TEST_F(SpineConsoleTest, BadSetsAreRefusedAndChangeNothing) {
    run("new");
    struct Case {
        const char* line;
        // A fragment of the expected message, enough to show that the line was refused for the
        // intended reason and not for another.
        const char* why;
    } cases[] = {
        {"set hp 120", "hp must lie in"},
        {"set hp \"full\"", "hp takes a number"},
        {"set time_of_day 24", "time_of_day must lie in"},
        {"set day_count 0", "day_count must lie in"},
        {"set day_count 2.5", "day_count takes a whole number"},
        {"set inventory {\"wood\": 3, \"no_such_item\": 1}", "unknown item id no_such_item"},
        {"set inventory {\"wood\": 0}", "count of wood must be a whole number >= 1"},
        {"set food_age {\"b;rry\": 3}", "unknown item id b;rry"},
        {"set equipped {\"body\": \"stone_axe\"}", "stone_axe is not worn in slot body"},
        {"set equipped {\"tail\": \"\"}", "unknown equipment slot tail"},
        {"set hotbar [\"wood\"]", "hotbar takes a list of six"},
        {"set state \"DEAD\"", "state is read-only"},
        {"set no_such_field 1", "unknown field no_such_field"},
    };
    // Taken once before all rows. The inventory row with a good entry next to an unknown id shows
    // why: the whole value has to be checked before any of it is applied, or the wood would
    // already be in.
    const std::string before = game->console_dump();
    for (const Case& c : cases) {
        bool ok = true;
        std::string out = run(c.line, &ok);
        EXPECT_FALSE(ok) << c.line;
        EXPECT_NE(out.find(c.why), std::string::npos) << c.line << " printed " << out;
    }
    EXPECT_EQ(game->console_dump(), before);
}

// Lines whose numbers lie outside the world, the counts or the time a line may take: each is refused
// with its error line, and nothing of the world changes (no NaN, no wrapped count, no blocked console).
TEST_F(SpineConsoleTest, OutOfRangeLinesAreRefusedAndChangeNothing) {
    run("new");
    // Forty thousand characters of nested lists, far past the limit of 32, so the line has to be
    // refused without following the nesting down.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    struct Case {
        std::string line;
        const char* why;
    };
    // Values are picked to break narrowing: 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits,
    // and 1e300 does not fit a float, while 3e38 does and so has to be caught by the range itself.
    // The step and wait limits agree at 60 updates a second: 109500 * 60 = 6570000.
    const Case cases[] = {
        {"tp 1e300 5", "tp: x must lie in [-100, 150] and z in [-180, 100]"},
        {"tp 3e38 3e38", "tp: x must lie in"},
        {"tp 151 0", "tp: x must lie in"},
        {"tp 0 100.5", "tp: x must lie in"},
        {"tp 0 -181", "tp: x must lie in"},
        {"tp 1 2 1e300", "tp: y must lie in"},
        {"spawn BOAR 0 1e300", "spawn: x must lie in"},
        {"spawn CHICKEN -1e6 0", "spawn: x must lie in"},
        {"set player_pos [1e300, 2, 3]", "player_pos takes [x, y, z] inside the world"},
        {"set inventory {\"wood\": 4294967297}", "count of wood must be a whole number >= 1"},
        {"set chest_storage {\"wood\": 1000000001}", "count of wood must be a whole number >= 1"},
        {"set food_age {\"berry\": 4294967297}", "food_age: berry needs a whole number"},
        {"set food_age {\"berry\": -4294967297}", "food_age: berry needs a whole number"},
        {"set day_count 2147483647", "day_count must lie in"},
        {"set cam_yaw 1e300", "cam_yaw must lie in"},
        {"set dog_find_timer 1e300", "dog_find_timer takes a number"},
        {"step 6570001", "step takes at most 6570000 updates"},
        {"step 2147483647", "step takes at most"},
        {"wait 1e300", "wait takes at most 109500 seconds"},
        {"wait 109501", "wait takes at most"},
        {"touch press 0 1e300 5", "bad touch position"},
        {"set inventory " + deep, "values nest at most 32 deep"},
        {"expect hp == " + deep, "values nest at most 32 deep"},
    };
    const std::string before = game->console_dump();
    for (const Case& c : cases) {
        bool ok = true;
        const std::string out = run(c.line, &ok);
        // The nested lines are too long to print, so messages show only their first 60 characters.
        const std::string shown = c.line.substr(0, 60);
        EXPECT_FALSE(ok) << shown;
        EXPECT_NE(out.find("error line"), std::string::npos) << shown;
        EXPECT_NE(out.find(c.why), std::string::npos) << shown << " printed " << out.substr(0, 200);
    }
    EXPECT_EQ(game->console_dump(), before);

    // The edges themselves are in: the far corners of the box, the cave room, a year of steps' bound.
    for (const char* line : {"tp -100 -180", "tp 150 100", "tp 4 -164.6", "spawn BOAR 149 99", "wait 0"}) {
        // Starts false, so a run that never reports success fails the check.
        bool ok = false;
        run(line, &ok);
        EXPECT_TRUE(ok) << line;
    }
}

// A count at the most of its kind stays there: no give, store or swap wraps it or loses the rest.
TEST_F(SpineConsoleTest, CountsStopAtTheMostOfAKind) {
    run("new");
    const int most = ItemCounts::MAX_COUNT;
    // The largest 32-bit signed value. Added to the wood already in the bag it would overflow, so
    // the sum has to be capped before it is stored.
    run("give wood 2147483647");
    EXPECT_EQ(game->inventory.get("wood"), most) << "the two starting wood and the gift saturate";
    run("give wood 5");
    EXPECT_EQ(game->inventory.get("wood"), most);
    EXPECT_FALSE(game->_add_item("wood", 1, true)) << "nothing entered";

    // The chest takes what it has room for and the bag keeps the rest.
    game->chest_storage.set("wood", most - 10);
    // The chest has room for 10, so exactly 10 move: it ends at the most and the bag at the most
    // less 10, and no wood is lost.
    game->_quick_stack_to_chest();
    EXPECT_EQ(game->chest_storage.get("wood"), most);
    EXPECT_EQ(game->inventory.get("wood"), most - 10);

    // Saved and loaded, the counts come back as they were.
    ASSERT_TRUE(game->save_world(false));
    ASSERT_TRUE(game->load_world());
    EXPECT_EQ(game->inventory.get("wood"), most - 10);
    EXPECT_EQ(game->chest_storage.get("wood"), most);
}

TEST_F(SpineConsoleTest, GiveAddsWithOverflowAndRefusesBadLines) {
    run("new");
    bool ok = false;
    run("give stone 4", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(game->inventory.get("stone"), 4);
    // An unknown id, a zero count, a word for a count and a missing count. The stone must still be
    // 4 afterwards.
    for (const char* line : {"give nothing_like_it 1", "give stone 0", "give stone many", "give stone"}) {
        std::string out = run(line, &ok);
        EXPECT_FALSE(ok) << line;
        EXPECT_NE(out.find("error line"), std::string::npos) << line;
    }
    EXPECT_EQ(game->inventory.get("stone"), 4);
    // a full bag still takes what the console gives
    for (const char* id : {"fiber", "tali", "kain", "kantong_air", "iron_ore"}) run(std::string("give ") + id + " 1");
    // size() counts kinds of item, not pieces, so each of the five gifts had to get its own entry.
    EXPECT_GE(int(game->inventory.size()), 11);
}

TEST_F(SpineConsoleTest, TeleportStandsOneMetreAboveTheGroundAndTheCameraFollows) {
    run("new");
    // Measured before the jump, so the later comparison shows that the camera moved by the same
    // amount as the player.
    const Vector3 cam_offset = game->camera->position - game->_player_pos();
    run("tp 10 -5");
    const Vector3 p = game->_player_pos();
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.z, -5.0f);
    EXPECT_NEAR(p.y, game->_ground_height_at(10.0, -5.0) + 1.0, 1e-5);
    const Vector3 moved = game->camera->position - p;
    EXPECT_NEAR(moved.x, cam_offset.x, 1e-4);
    EXPECT_NEAR(moved.y, cam_offset.y, 1e-4);
    EXPECT_NEAR(moved.z, cam_offset.z, 1e-4);
    // The order is x, z, then height: the third number becomes y, used as given with no metre
    // added above the ground.
    run("tp 1 2 3");
    EXPECT_EQ(game->_player_pos(), Vector3(1.0f, 3.0f, 2.0f));
    bool ok = true;
    run("tp here", &ok);
    EXPECT_FALSE(ok);
}

// No world is started here, so the game is still in its menu and there is no save for continue or
// load to find.
TEST_F(SpineConsoleTest, RefusedGameCommandsSayWhyAndLoseNothing) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"continue", "there is no save file"},
        {"load", "there is no save file"},
        {"spawn UNICORN 1 2", "unknown species UNICORN"},
        {"spawn TIGER abc 2", "spawn needs numbers"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        std::string out = run(c.line, &ok);
        EXPECT_FALSE(ok) << c.line;
        EXPECT_NE(out.find(c.why), std::string::npos) << c.line << " printed " << out;
    }
    EXPECT_EQ(game->state, MainSurvival::MENU) << "a refused Continue loses nothing";
}

TEST_F(SpineConsoleTest, ToastsAndPopupsAreReportedOnceEach) {
    run("new");
    game->_spawn_toast("Cuaca kembali cerah.", "#fef08a");
    game->_spawn_3d_popup(game->_player_pos() + Vector3(0.0f, 2.0f, 0.0f), "-RACUN", "#a855f7");
    // An exact match, so it also requires that starting a world leaves no toast waiting. Reading
    // empties the list, hence the empty second answer, and leaves the popups alone.
    EXPECT_EQ(run("toasts"), "toast \"Cuaca kembali cerah.\" #fef08a\n");
    EXPECT_EQ(run("toasts"), "");
    EXPECT_EQ(run("popups"), "popup \"-RACUN\" #a855f7\n");
    EXPECT_EQ(run("popups"), "");
}

TEST_F(SpineConsoleTest, DumpIsOneObjectWithSortedKeys) {
    run("new");
    std::string line = run("dump");
    ASSERT_FALSE(line.empty());
    // Parsing throws on anything after the first value, so the output must be a single JSON
    // object.
    nlohmann::json all = nlohmann::json::parse(line);
    ASSERT_TRUE(all.is_object());
    EXPECT_EQ(all["hp"], 100.0);
    EXPECT_EQ(all["state"], "PLAYING");
    // Starts empty, which sorts before any non-empty key, so the first comparison holds without a
    // special case.
    std::string previous;
    for (auto it = all.begin(); it != all.end(); ++it) {
        EXPECT_LT(previous, it.key());
        previous = it.key();
    }
}
