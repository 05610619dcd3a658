// The save file: round trips, Continue, malformed content, the atomic write, shared spots, the morning save.
#include "spine_fixture.h"
#include "game/creatures/animal.h"
#include "game/items/item_db.h"
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using json = nlohmann::json;
namespace fs = std::filesystem;

// Gives each test a data folder of its own and access to the raw save file, so that tests can
// compare bytes, plant broken content and block the write. A world is not started here; tests that
// need one start it themselves.
class SaveTest : public SpineTest {
protected:
    // A folder of this process's own: several runs of the suite may share the machine.
    void SetUp() override {
        SpineTest::SetUp();
        // The folder named so far goes first, because the next statement overwrites its path and
        // nothing here could find it again.
        fs::remove_all(data_folder);
        data_folder = (fs::temp_directory_path() /
                       ("save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                        std::to_string(getpid())))
                          .string();
        // Process ids are reused, so a folder left by an earlier run could carry the same name and
        // hold an old save.
        fs::remove_all(data_folder);
        fs::create_directories(data_folder);
        // From here on the game reads and writes in the new folder; it must be set before the
        // first save or load.
        data_dir::set_override(data_folder);
    }

    std::string save_path() const { return data_folder + "/kirau_wirasagi_v8_save.json"; }

    // Reads in binary so that comparisons are byte for byte. A missing file gives an empty string,
    // so tests that care about the difference ask fs::exists.
    std::string read_save() const {
        std::ifstream in(save_path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on its way to the file before the game reads it.
    void write_save(const std::string& text) const { std::ofstream(save_path(), std::ios::binary) << text; }

    // Counts exact matches over the whole toast list, including those from earlier in the test,
    // unless the test clears the list first.
    int toasts_of(const std::string& text) const {
        int n = 0;
        for (const auto& t : game->console_toasts) n += t.text == text;
        return n;
    }

    // Standard error's "[Save]" lines while fn runs.
    template <class Fn>
    std::vector<std::string> save_lines(Fn fn, const char* tag = "[Save]") {
        ::testing::internal::CaptureStderr();
        // Runs while standard error is captured, so fn must not start a capture of its own.
        // Afterwards the lines that begin with the tag are kept; the tag "[" takes in every
        // bracketed message, not just those of the save.
        fn();
        std::istringstream err(::testing::internal::GetCapturedStderr());
        std::vector<std::string> lines;
        for (std::string line; std::getline(err, line);)
            if (line.rfind(tag, 0) == 0) lines.push_back(line);
        return lines;
    }

    // A building exists twice: as a node, which carries its state as props, and as a record in
    // placed_buildings with its place. Both are made here from the same position, with the ground
    // height as y.
    Node3D* place(const std::string& type, float x, float z, double rot = 0.0) {
        const Vector3 pos(x, float(game->_ground_height_at(x, z)), z);
        Node3D* b = game->_spawn_building_node(type, pos, rot);
        game->placed_buildings.push_back({type, pos.x, pos.y, pos.z, rot});
        return b;
    }

    // Takes the first item in catalogue order for the slot, so the tests depend on no particular
    // equipment id. A slot without items marks the test as failed and goes on with an empty id.
    static std::string first_equip(const char* slot) {
        for (const ItemDef& d : ItemDB::ITEMS)
            if (d.is_equip() && d.slot == slot) return std::string(d.id);
        ADD_FAILURE() << "no item for slot " << slot;
        return "";
    }

    // A world with something in every part of the save.
    void build_rich_world() {
        game->start_fresh_world();
        game->day_count = 7;
        game->time_of_day = 21.25;
        game->quest_step = 3;
        game->hp = 64.5;
        game->hunger = 41.0;
        game->thirst = 55.25;
        game->suhu = 48.0;
        game->higienitas = 33.0;
        game->shelter_level = 3;
        game->lighthouse_stage = 2;
        game->cooked_once = game->slept_once = true;
        game->stamina_bonus_pool = 20.0;
        game->dog_last_fed_day = 6;
        game->wreck_loot_day = 5;
        game->jubah_darma_claimed = true;
        game->wreck_papers_claimed = true;
        game->unlocked_recipes = {"sate", "sushi"};
        game->traces_found = {"radio", "kompas"};
        game->titles = {"Pembalas Darma"};
        game->dragon_dead = true;
        game->monsters_killed = 12;
        game->revive_used = true;
        game->_add_item("raw_meat", 2);
        game->_add_item("stone", 7);
        game->chest_storage.set("wood", 30);
        game->chest_storage.set("berry", 4);
        // Day 6 and not the current day 7, because 7 is what a load gives to food with a bad age;
        // the two must be told apart.
        game->food_age["raw_meat"] = 6;
        game->equipped["weapon"] = first_equip("weapon");
        game->equipped["head"] = first_equip("head");
        game->player->position = Vector3(12.5f, 3.25f, -4.75f);

        Node3D* fire = place("campfire", 26.0f, 20.0f, 0.5);
        game->_set_campfire_state(fire, true, 2.5);
        Node3D* plot = place("farm_plot", 28.0f, 16.0f);
        plot->set_prop("planted", true);
        plot->set_prop("crop", std::string("tomat"));
        plot->set_prop("plant_day", 5);
        // Planted on day 5, so 7 - 5 = 2 of 3 days give about 66.67, and the growth agrees with
        // plant_day.
        plot->set_prop("growth", 100.0 * (2.0 / 3.0));  // what two of its three days give on day 7
        place("chicken_coop", 16.0f, 18.0f)->set_prop("count", 2);
        Node3D* compost = place("compost_bin", 14.0f, 20.0f);
        compost->set_prop("waste", 4);
        compost->set_prop("fertilizer", 1);
        Node3D* barrel = place("salt_curing", 18.0f, 14.0f, 1.25);
        barrel->set_prop("input", std::string("raw_fish"));
        // One day after the current day 7, so the barrel is saved while its fish is still curing.
        barrel->set_prop("ready_day", 8);
        place("wood_wall", 24.0f, 12.0f, 0.75);
    }
};

// ---- round trips ---------------------------------------------------------------------------------

TEST_F(SaveTest, SaveLoadSaveGivesTheSameFile) {
    build_rich_world();
    ASSERT_TRUE(game->save_world(false));
    const std::string first = read_save();
    EXPECT_EQ(first.find('\n'), std::string::npos) << "one line";
    EXPECT_FALSE(fs::exists(save_path() + ".tmp")) << "no temporary file left behind";

    ASSERT_TRUE(game->load_world());
    ASSERT_TRUE(game->save_world(false));
    // Equal bytes mean that a load and a save lose nothing: no key, no order of buildings and no
    // last digit of a number.
    EXPECT_EQ(read_save(), first);

    // What the load restored, seen from the world rather than the file.
    EXPECT_EQ(game->state, MainSurvival::PLAYING);
    EXPECT_EQ(game->day_count, 7);
    EXPECT_DOUBLE_EQ(game->time_of_day, 21.25);
    EXPECT_FALSE(game->was_night) << "the nightfall event runs again on the first step";
    EXPECT_EQ(game->player->position, Vector3(12.5f, 3.25f, -4.75f));
    // The bag is listed in the order its items were added, and a load adds them in the file's
    // order, where keys are sorted.
    std::vector<std::string> bag_order;
    for (const auto& e : game->inventory) bag_order.push_back(e.first);
    EXPECT_TRUE(std::is_sorted(bag_order.begin(), bag_order.end())) << "the file's ascending id order";
    EXPECT_EQ(game->inventory.get("skin_emas"), 1) << "a granted skin is not granted again";
    EXPECT_EQ(game->chest_storage.get("wood"), 30);
    EXPECT_EQ(game->food_age.at("raw_meat"), 6);
    // Day 1 survives although the world is on day 7, so the load does not restart the age of food
    // that has a valid one.
    EXPECT_EQ(game->food_age.at("berry"), 1) << "the starting berries kept their day";
    EXPECT_EQ(game->equipped.at("weapon"), first_equip("weapon"));

    std::vector<Node3D*> fires = game->_buildings_of_type("campfire");
    ASSERT_EQ(fires.size(), 2u);  // the fresh camp's and the placed one
    // Relies on the list keeping the order of building: the camp's own fire is first and the one
    // from build_rich_world second.
    Node3D* placed_fire = fires[1];
    EXPECT_TRUE(game->_is_campfire_lit(placed_fire));
    EXPECT_DOUBLE_EQ(game->_campfire_fuel(placed_fire), 2.5);
    EXPECT_FLOAT_EQ(placed_fire->rotation.y, 0.5f);
    EXPECT_EQ(game->_buildings_of_type("chicken_coop").at(0)->get_prop("count"), Variant(2));
    // Five buildings come with a fresh world and build_rich_world places six more.
    EXPECT_EQ(game->placed_buildings.size(), 5u + 6u);
}

TEST_F(SaveTest, FreshWorldRoundTripAndSavedKeys) {
    game->start_fresh_world();
    ASSERT_TRUE(game->save_world(false));
    const std::string first = read_save();
    const json j = json::parse(first);
    // The full set of top-level keys. A key added to or dropped from the save must be changed here
    // as well.
    const char* keys[] = {"day",
                          "time",
                          "quest_step",
                          "endless",
                          "hp",
                          "hunger",
                          "thirst",
                          "suhu",
                          "higienitas",
                          "shelter_level",
                          "lighthouse_stage",
                          "signal_fire_lit",
                          "rescue_pending",
                          "cooked_once",
                          "slept_once",
                          "stamina_bonus_pool",
                          "dog_following",
                          "dog_last_fed_day",
                          "dog_pos",
                          "wreck_loot_day",
                          "jubah_darma_claimed",
                          "food_age",
                          "unlocked_recipes",
                          "wreck_papers_claimed",
                          "traces_found",
                          "dragon_dead",
                          "gold_claimed",
                          "titles",
                          "monsters_killed",
                          "revive_used",
                          "premium_skin_gold",
                          "premium_skin_granted",
                          "pos",
                          "inventory",
                          "chest_storage",
                          "hotbar",
                          "equipped",
                          "has_pet",
                          "buildings"};
    for (const char* k : keys) EXPECT_TRUE(j.contains(k)) << k;
    // The loop above finds a missing key and the size finds an extra one; together they fix the
    // exact set.
    EXPECT_EQ(j.size(), std::size(keys));
    EXPECT_EQ(j["dog_pos"][0], 23.5) << "the dog stands at its camp home";
    EXPECT_EQ(j["dog_pos"][2], 26.5);
    EXPECT_EQ(j["dog_following"], true);
    // Each of the six slots is written, even when nothing is worn in it.
    EXPECT_EQ(j["equipped"].size(), 6u);
    // State keys only where the type has them.
    EXPECT_TRUE(j["buildings"][0].contains("lit") && j["buildings"][0].contains("fuel"));
    // The five are type, x, y, z and rot, while the campfire before it carries lit and fuel too.
    EXPECT_EQ(j["buildings"][1].size(), 5u) << "a shelter carries only its place";

    ASSERT_TRUE(game->load_world());
    ASSERT_TRUE(game->save_world(false));
    EXPECT_EQ(read_save(), first);
}

TEST_F(SaveTest, TamedDeerComesBackWithTheLoad) {
    game->start_fresh_world();
    Animal3D* deer = game->animals_root->make_child<Animal3D>();
    deer->setup("DEER", Vector3(21.0f, 2.0f, 21.0f), game->terrain);
    deer->tame_companion();
    // The game knows its pet through this pointer, so taming the animal alone would not be enough
    // for the test.
    game->tamed_pet = deer;
    ASSERT_TRUE(game->save_world(false));
    ASSERT_TRUE(game->load_world());
    // Read through tamed_pet and not through deer, as the load may have replaced the node that
    // deer points to.
    ASSERT_NE(game->tamed_pet, nullptr);
    EXPECT_TRUE(game->tamed_pet->is_tamed);
    // The deer stood at (21, 2, 21), but after a load it is placed at a fixed offset beside the
    // player instead.
    EXPECT_EQ(game->tamed_pet->position, game->player->position + Vector3(1.5f, 0.2f, 1.5f));
}

// ---- the menu's two doors -------------------------------------------------------------------------

TEST_F(SaveTest, ExitToMenuSavesWithTheManualToast) {
    game->start_fresh_world();
    game->day_count = 4;
    // Saving is refused outside play, so the exit has to save while the game is still in play and
    // then switch to the menu.
    game->_on_btn_exit_menu_pressed();
    EXPECT_EQ(game->state, MainSurvival::MENU);
    EXPECT_EQ(toasts_of("Progres bertahan hidup v2.1.3 tersimpan!"), 1);
    // With a save in place the menu must offer to load it.
    EXPECT_TRUE(game->get_node("UI/StartPanel/VBox/BtnLoad")->visible);
    game->_on_btn_continue_pressed();
    EXPECT_EQ(game->state, MainSurvival::PLAYING);
    EXPECT_EQ(game->day_count, 4);
    EXPECT_EQ(game->last_toast.text, "Save game v2.1.3 berhasil dimuat!");
    EXPECT_EQ(game->last_toast.color, "#34d399");
}

TEST_F(SaveTest, NoSaveIsWrittenOutsidePlay) {
    EXPECT_FALSE(game->save_world(false));  // the menu at start-up: no world yet
    EXPECT_FALSE(fs::exists(save_path()));
    game->start_fresh_world();
    game->hp = 0.0;
    // Zero hp alone does not end the game; the update notices it and changes the state.
    step();
    ASSERT_EQ(game->state, MainSurvival::DEAD);
    // Called with true here and with false above, so both kinds of save are refused outside play.
    EXPECT_FALSE(game->save_world(true));
    EXPECT_FALSE(fs::exists(save_path()));
}

TEST_F(SaveTest, ContinueWithNoOrUnreadableSaveDoesNothing) {
    // Nested far past any real save: the correction line of such a value once printed it by recursion.
    auto nested = [](size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    const std::string deep_hp = "{\"hp\": " + nested(20000) + "}";
    const std::string deep_bag = "{\"day\": 2, \"inventory\": {\"wood\": " + nested(300000) + "}}";
    const std::string just_too_deep = "{\"hp\": " + nested(8) + "}";  // nine levels with the object
    // A null text means that no file is written, while an empty text writes an empty one. A
    // missing file is an ordinary case and logs nothing; content that cannot be used logs a single
    // line, however deep or broken it is.
    struct Case {
        const char* name;
        const char* text;
        size_t lines;
    };
    // The rows hold pointers into the strings built above, which must therefore live as long as
    // the table. Eight lists and the outer object make nine levels, one more than the load
    // accepts.
    const Case cases[] = {
        {"nested 20,000 deep", deep_hp.c_str(), 1},
        {"a bag entry nested 300,000 deep", deep_bag.c_str(), 1},
        {"one level past the bound", just_too_deep.c_str(), 1},
        {"no file", nullptr, 0},
        {"truncated", "{\"day\": 3, \"time\": 8.0, \"inventory\": {\"wood\"", 1},
        {"empty", "", 1},
        {"a list", "[1, 2, 3]", 1},
        {"a number", "42", 1},
        {"a string", "\"day\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the case before, which the row without a file depends on.
        fs::remove(save_path());
        if (c.text) write_save(c.text);
        const int toasts = game->toast_count;
        const auto lines = save_lines([&] { game->_on_btn_continue_pressed(); });
        EXPECT_EQ(game->state, MainSurvival::MENU);
        EXPECT_EQ(game->toast_count, toasts);
        // For the deeply nested rows, one line means that the load gives up on the file as a whole
        // and does not go on to correct single keys.
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(game->get_node("UI/StartPanel")->visible);
        if (c.text) { EXPECT_EQ(read_save(), c.text) << "the file is left alone"; }
    }
}

// ---- malformed content that is still an object ---------------------------------------------------

TEST_F(SaveTest, MalformedKeysTakeDefaultsAndSayEachCorrectionOnce) {
    build_rich_world();
    ASSERT_TRUE(game->save_world(false));
    // The valid document that every load below starts from. Some expected values depend on it,
    // such as the 7 for a bad food age, which is its current day.
    const json base = json::parse(read_save());
    const std::string head = first_equip("head"), weapon = first_equip("weapon");

    // key, value written ("absent" removes the key), the value saved again after loading, lines
    struct Case {
        const char* key;
        // JSON text, parsed before use, so a string value needs its own escaped quotes.
        std::string bad;
        std::string expected;
        // Each rejected or clamped value counts as one line. An absent key takes its default
        // without a line, and so does a whole number written as 4.0 for the day.
        size_t lines;
    };
    // Time must stay below 24, so 30 becomes the largest double under it, 23.999999999999996. A
    // turn of 7 is reduced by a full circle: 7 - 6.2832 = 0.7168. A building with a bad type or
    // place is dropped whole, but one with bad state is kept and corrected. In the last row that
    // gives one line for the coop, three for the plot, two for the barrel and one for the fire,
    // seven in all.
    const Case cases[] = {
        {"hp", "\"lots\"", "100.0", 1},
        {"hp", "150", "100.0", 1},
        {"hunger", "-5", "0.0", 1},
        {"higienitas", "true", "100.0", 1},
        {"time", "30", "23.999999999999996", 1},
        {"time", "-2", "0.0", 1},
        {"time", "[8]", "8.0", 1},
        {"day", "0", "1", 1},
        {"day", "\"seven\"", "1", 1},
        {"day", "4.0", "4", 0},
        {"quest_step", "9", "6", 1},
        {"shelter_level", "0", "1", 1},
        {"lighthouse_stage", "7", "3", 1},
        {"endless", "\"yes\"", "false", 1},
        {"stamina_bonus_pool", "-3", "0.0", 1},
        {"monsters_killed", "null", "0", 1},
        {"pos", "[1, 2]", "[0.0, 2.0, 0.0]", 1},
        {"pos", "[1, \"a\", 3]", "[0.0, 2.0, 0.0]", 1},
        {"pos", "absent", "[0.0, 2.0, 0.0]", 0},
        {"pos", "[1e300, 2, 3]", "[0.0, 2.0, 0.0]", 1},
        {"pos", "[20, 2, -181]", "[0.0, 2.0, 0.0]", 1},
        {"dog_pos", "[0, 2, 1e12]", "[22.0, 2.0, 26.0]", 1},
        {"dog_pos", "{\"x\": 1}", "[22.0, 2.0, 26.0]", 1},
        {"dog_following", "absent", "true", 0},
        {"dog_following", "false", "false", 0},
        {"inventory", "{\"wood\": 3, \"bogus\": 2, \"stone\": 0, \"berry\": \"4\"}", "{\"wood\": 3}", 3},
        {"inventory", "[1, 2]", "{}", 1},
        {"chest_storage", "{\"stone\": -1, \"wood\": 2.9}", "{\"wood\": 2}", 1},
        {"chest_storage", "{\"stone\": 1e12}", "{\"stone\": 1000000000}", 1},
        {"food_age", "{\"raw_meat\": 0, \"ghost\": 3, \"berry\": 2}", "{\"berry\": 2, \"raw_meat\": 7}", 2},
        {"hotbar", "[\"wood\", \"bogus\", 5]", "[\"wood\", \"\", \"\", \"\", \"\", \"\"]", 2},
        {"hotbar", "[\"wood\", \"berry\", \"korek\"]", "[\"wood\", \"berry\", \"korek\", \"\", \"\", \"\"]", 0},
        {"hotbar", "[\"wood\", \"\", \"\", \"\", \"\", \"\", \"stone\"]", "[\"wood\", \"\", \"\", \"\", \"\", \"\"]",
         1},
        {"equipped", "{\"head\": \"" + weapon + "\", \"weapon\": \"" + weapon + "\", \"cape\": \"wood\"}",
         "{\"bag\": \"\", \"body\": \"\", \"feet\": \"\", \"head\": \"\", \"tool\": \"\", \"weapon\": \"" + weapon +
             "\"}",
         2},
        {"equipped", "{\"head\": \"" + head + "\", \"tool\": 3}",
         "{\"bag\": \"\", \"body\": \"\", \"feet\": \"\", \"head\": \"" + head +
             "\", \"tool\": \"\", \"weapon\": \"\"}",
         1},
        {"traces_found", "[\"radio\", \"radio\", \"ghost\", 4]", "[\"radio\"]", 3},
        {"unlocked_recipes", "[\"sate\", \"pizza\"]", "[\"sate\"]", 1},
        {"titles", "\"Raja\"", "[]", 1},
        {"titles", "[\"Raja\", \"Penerus Darma\"]", "[\"Penerus Darma\"]", 1},
        {"buildings", "\"none\"", "[]", 1},
        {"buildings",
         "[{\"type\": \"campfire\", \"x\": 1, \"y\": 2, \"z\": 3}, {\"type\": \"castle\", \"x\": 1, \"y\": 2, \"z\": "
         "3, "
         "\"rot\": 0}, {\"x\": 1, \"y\": 2, \"z\": 3, \"rot\": 0}, 7, "
         "{\"type\": \"shelter\", \"x\": 20, \"y\": 1.5, \"z\": 27, \"rot\": \"0\"}, "
         "{\"type\": \"toilet\", \"x\": 5, \"y\": 1.5, \"z\": 6, \"rot\": 0.5}]",
         "[{\"type\": \"toilet\", \"x\": 5.0, \"y\": 1.5, \"z\": 6.0, \"rot\": 0.5}]", 5},
        {"buildings",
         "[{\"type\": \"campfire\", \"x\": 1e300, \"y\": 1, \"z\": 3, \"rot\": 0, \"lit\": true, \"fuel\": 2}, "
         "{\"type\": \"wood_wall\", \"x\": 8, \"y\": 1.5, \"z\": -200, \"rot\": 0}, "
         "{\"type\": \"toilet\", \"x\": 5, \"y\": 1.5, \"z\": 6, \"rot\": 7}]",
         "[{\"type\": \"toilet\", \"x\": 5.0, \"y\": 1.5, \"z\": 6.0, \"rot\": 0.7168146928204138}]", 3},
        {"buildings",
         "[{\"type\": \"chicken_coop\", \"x\": 5, \"y\": 1.5, \"z\": 6, \"rot\": 0, \"count\": 7}, "
         "{\"type\": \"farm_plot\", \"x\": 9, \"y\": 1.5, \"z\": 6, \"rot\": 0, \"planted\": 1, \"crop\": \"pizza\", "
         "\"growth\": 250}, "
         "{\"type\": \"salt_curing\", \"x\": 13, \"y\": 1.5, \"z\": 6, \"rot\": 0, \"input\": \"wood\", \"ready_day\": "
         "-2}, "
         "{\"type\": \"campfire\", \"x\": 17, \"y\": 1.5, \"z\": 6, \"rot\": 0, \"lit\": true, \"fuel\": -1}]",
         "[{\"type\": \"chicken_coop\", \"x\": 5.0, \"y\": 1.5, \"z\": 6.0, \"rot\": 0.0, \"count\": 3}, "
         "{\"type\": \"farm_plot\", \"x\": 9.0, \"y\": 1.5, \"z\": 6.0, \"rot\": 0.0, \"planted\": false, \"crop\": "
         "\"\", "
         "\"plant_day\": 0, \"fertilized\": false, \"growth\": 100.0}, "
         "{\"type\": \"salt_curing\", \"x\": 13.0, \"y\": 1.5, \"z\": 6.0, \"rot\": 0.0, \"input\": \"\", "
         "\"ready_day\": 0}, "
         "{\"type\": \"campfire\", \"x\": 17.0, \"y\": 1.5, \"z\": 6.0, \"rot\": 0.0, \"lit\": true, \"fuel\": 0.0}]",
         7},
    };
    // A load builds a whole world, so cases share loads: each load takes at most one case per key,
    // and none that reads a key another case of it changes (the bag's food ages depend on the bag
    // and the day). Every correction line names its key first, which tells the cases apart.
    auto conflicts = [](const std::string& a, const std::string& b) {
        auto ages = [](const std::string& x, const std::string& y) {
            return x == "food_age" && (y == "day" || y == "inventory");
        };
        return a == b || ages(a, b) || ages(b, a);
    };
    // Holds pointers into the case table, which outlives it.
    std::vector<std::vector<const Case*>> loads;
    for (const Case& c : cases) {
        // First fit: a case joins the first load where it conflicts with no member. If there is
        // none, find_if returns the end, the index equals the size and a new load is opened.
        auto fits = [&](const std::vector<const Case*>& load) {
            return std::none_of(load.begin(), load.end(), [&](const Case* o) { return conflicts(o->key, c.key); });
        };
        const size_t at = size_t(std::find_if(loads.begin(), loads.end(), fits) - loads.begin());
        if (at == loads.size()) loads.emplace_back();
        loads[at].push_back(&c);
    }
    // "pos" has five rows that must all be apart, so at least five loads are needed. The limit
    // notices if the sharing stops working and the test grows slow.
    EXPECT_LE(loads.size(), 6u);

    for (const auto& load : loads) {
        json doc = base;
        for (const Case* c : load) {
            // Without this branch "absent" would go to the parser, which throws on it as it is not
            // JSON.
            if (c->bad == "absent") doc.erase(c->key);
            else doc[c->key] = json::parse(c->bad);
        }
        write_save(doc.dump());
        // A game in the menu, as Continue finds it.
        game->_show_menu();
        // Goes through the menu's button, so the lines are those of a real Continue, and each load
        // of cases is captured on its own.
        const auto lines = save_lines([&] { game->_on_btn_continue_pressed(); });
        ASSERT_EQ(game->state, MainSurvival::PLAYING);
        // The corrected values are read from a new save, which also shows that what the load put
        // right can be written again.
        ASSERT_TRUE(game->save_world(false));
        const json again = json::parse(read_save());

        size_t named = 0;
        for (const Case* c : load) {
            SCOPED_TRACE(std::string(c->key) + " = " + c->bad);
            // Quotes and the space after them are part of the prefix, so a key cannot match a
            // longer one that begins the same way.
            const std::string prefix = std::string("[Save] \"") + c->key + "\" ";
            const size_t mine = size_t(std::count_if(lines.begin(), lines.end(),
                                                     [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
            named += mine;
            EXPECT_EQ(mine, c->lines) << ::testing::PrintToString(lines);
            EXPECT_EQ(again[c->key], json::parse(c->expected)) << again[c->key].dump();
        }
        // The sum over the cases must reach the total, so a correction of a key that no case
        // touched fails here.
        EXPECT_EQ(named, lines.size()) << "every line belongs to a case: " << ::testing::PrintToString(lines);
        // Nothing valid is lost: every key no case touched comes back as it was.
        for (const auto& item : base.items()) {
            const std::string& key =
                item.key();  // a name, not a structured binding: lambdas capture it on clang 14 too
            // Keys changed by a case were compared with their expected value above; the rest must
            // equal the base.
            if (std::any_of(load.begin(), load.end(), [&](const Case* c) { return key == c->key; })) continue;
            EXPECT_EQ(again[key], item.value()) << key;
        }
    }
}

// ---- the write itself ----------------------------------------------------------------------------

TEST_F(SaveTest, AFailedWriteKeepsTheOldSaveAndShowsNoToast) {
    game->start_fresh_world();
    game->day_count = 3;
    ASSERT_TRUE(game->save_world(false));
    const std::string old_save = read_save();

    // Root ignores permissions, so there a directory in the temporary file's place stops the open.
    const bool as_root = geteuid() == 0;
    const std::string temp = save_path() + ".tmp";
    // For other users, read and execute rights let the old save still be read but allow no new
    // file in the folder, so the temporary file cannot be created.
    if (as_root) fs::create_directory(temp);
    else fs::permissions(data_folder, fs::perms::owner_read | fs::perms::owner_exec);

    game->day_count = 9;
    const int toasts = game->toast_count;
    // Starts as true, so a false afterwards must come from the call.
    bool saved = true;
    const auto lines = save_lines([&] { saved = game->save_world(false); }, "[");
    // Undone before the checks, so that a failing one cannot leave behind a folder that resists
    // clean-up.
    if (as_root) fs::remove(temp);
    else fs::permissions(data_folder, fs::perms::owner_all);

    EXPECT_FALSE(saved);
    EXPECT_EQ(game->toast_count, toasts);
    EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_FALSE(game->last_save_error.empty());
    // The world was on day 9 during the failed save, so a partial or early overwrite would show as
    // a difference from day 3.
    EXPECT_EQ(read_save(), old_save);

    // Once the folder takes files again, saving works again.
    ASSERT_TRUE(game->save_world(false));
    EXPECT_EQ(json::parse(read_save())["day"], 9);
    // One toast from the first save and one from the last; the failed attempt between them adds
    // none.
    EXPECT_EQ(toasts_of("Progres bertahan hidup v2.1.3 tersimpan!"), 2);
}

// A save killed mid-write leaves its temporary file beside the save: start-up and the next save clear it.
TEST_F(SaveTest, AStrayTemporaryFileGoesAtStartUpAndAtTheNextSave) {
    const std::string temp = save_path() + ".tmp";
    // Both rows start from the same leftover file and differ in what is meant to clear it.
    struct Case {
        const char* when;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"start-up",
         [&] {
             // The old game is destroyed first; a plain assignment would build the new one while
             // the old still lived.
             game.reset();
             game = std::make_unique<MainSurvival>();
         }},
        {"the next save",
         [&] {
             game->start_fresh_world();
             // ASSERT leaves just this lambda when it fails, and it needs a function that returns
             // nothing, as this one does.
             ASSERT_TRUE(game->save_world(false));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The stream closes at the end of the statement, so the leftover is on disk before the
        // action runs.
        std::ofstream(temp, std::ios::binary) << "{\"day\": 4, \"ti";  // cut off mid-write
        c.run();
        EXPECT_FALSE(fs::exists(temp));
    }
    // The leftover says day 4 and the fresh world's save day 1, so the content comes from the new
    // save and not from the leftover.
    EXPECT_EQ(json::parse(read_save())["day"], 1) << "the save itself is whole";
}

// A data folder that is a file: one line for the failed save, which claims no earlier save to keep.
TEST_F(SaveTest, AFolderThatIsAFileFailsWithOneLineAndNoClaimOfAnOldSave) {
    game->start_fresh_world();
    // An ordinary file stands where a folder is expected, so no path below it can be created or
    // opened. This holds for root as well.
    const std::string not_a_folder = data_folder + "/file_in_the_way";
    std::ofstream(not_a_folder) << "x";
    data_dir::set_override(not_a_folder);
    const int toasts = game->toast_count;
    bool saved = true;
    const auto lines = save_lines([&] { saved = game->save_world(false); }, "[");
    EXPECT_FALSE(saved);
    EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    // No save can exist under this path, so a promise that the old one is kept would be untrue.
    EXPECT_EQ(game->last_save_error.find("previous save"), std::string::npos) << game->last_save_error;
    EXPECT_EQ(game->toast_count, toasts);

    // With a save in place and its temporary name blocked, the failure says the old save stays.
    data_dir::set_override(data_folder);
    ASSERT_TRUE(game->save_world(false));
    // A folder under the temporary file's name cannot be opened for writing, whoever runs the
    // test.
    fs::create_directory(save_path() + ".tmp");
    const auto kept_lines = save_lines([&] { saved = game->save_world(false); }, "[");
    // Removed before the checks, so the blocked name does not outlast this step whatever they
    // find.
    fs::remove(save_path() + ".tmp");
    EXPECT_FALSE(saved);
    EXPECT_EQ(kept_lines.size(), 1u) << ::testing::PrintToString(kept_lines);
    EXPECT_NE(game->last_save_error.find("the previous save is kept"), std::string::npos) << game->last_save_error;
}

TEST_F(SaveTest, TwoBuildingsOnOneSpotKeepTheirOwnState) {
    game->start_fresh_world();
    // The two coops stand about 0.22 apart, so matching records to nodes by nearness could give
    // one the other's state. Their counts differ to make such a mix-up visible.
    place("chicken_coop", 16.0f, 18.0f)->set_prop("count", 3);
    place("chicken_coop", 16.2f, 18.1f)->set_prop("count", 1);
    ASSERT_TRUE(game->save_world(false));
    const json saved = json::parse(read_save());
    std::vector<int> counts;
    for (const json& rec : saved["buildings"])
        if (rec["type"] == "chicken_coop") counts.push_back(rec["count"].get<int>());
    // Compared in order: the records follow the order of placing, 3 and then 1.
    EXPECT_EQ(counts, (std::vector<int>{3, 1}));

    ASSERT_TRUE(game->load_world());
    std::vector<Variant> loaded;
    for (Node3D* coop : game->_buildings_of_type("chicken_coop")) loaded.push_back(coop->get_prop("count"));
    // The load must keep that order too, so each coop has its own count again.
    EXPECT_EQ(loaded, (std::vector<Variant>{Variant(3), Variant(1)}));
}

// ---- the morning save ------------------------------------------------------------------------------

TEST_F(SaveTest, MorningAutoSaveOnceBetweenSixAndHalfPastFromDayTwo) {
    struct Case {
        int day;
        int saves;
    };
    // Day 1 must pass without a save. Day 2 is the first with one, and day 5 shows that it happens
    // on later days as well.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.day);
        // A file from the case before would otherwise count as this one's save.
        fs::remove(save_path());
        game->start_fresh_world();
        // Toasts gather over the cases, so the list is emptied to count those of one morning.
        game->console_toasts.clear();
        game->day_count = c.day;
        game->time_of_day = 5.9;
        // 720 steps move the clock by about 0.96 hours, or 0.0013 a step. Some 375 of them fall
        // between 6 and half past, so a save without a guard would bring hundreds of toasts and
        // not one.
        step(60 * 12);  // to 6.86
        // Makes sure that the whole span was crossed, without which a count of zero or one would
        // prove little.
        EXPECT_GT(game->time_of_day, 6.5);
        EXPECT_EQ(toasts_of("Auto-Save pagi tersimpan!"), c.saves);
        EXPECT_EQ(fs::exists(save_path()), c.saves > 0);
        if (c.saves) {
            const json j = json::parse(read_save());
            EXPECT_EQ(j["day"], c.day);
            // The saved time shows when the write happened: inside the span, though the clock has
            // since moved past it.
            EXPECT_GE(j["time"].get<double>(), 6.0);
            EXPECT_LT(j["time"].get<double>(), 6.5);
        }
    }
}
