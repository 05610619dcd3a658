// Crafting: the fire requirement, shortages, room in the bag, shelter order, and the panel's list.
#include "camp_fixture.h"
#include "engine/ui/controls.h"
#include "game/items/recipes.h"

namespace {

// Crafts by pressing the recipe's button in the crafting panel, then checks the bag, the toasts
// and the panel's labels. Setup stands the player at a fixed spot with the panel shown, and
// table-driven tests rebuild that game for each case. Reading the toasts also empties them, so a
// bare toasts() call before a craft throws away earlier messages and the next exact comparison
// sees the craft alone. Counts are taken on top of what the bag starts with, such as two wood.
const char* LIST = "UI/HUD/CraftPanel/VBox/Scroll/RecipeList/";
const char* FIRE_REFUSAL = "Harus berada di dekat Api Unggun MENYALA untuk memasak!";

class CraftTest : public CampTest {
public:
    void SetUp() override {
        CampTest::SetUp();
        stand_at(20.0, 22.0);
        game->get_node("UI/HUD/CraftPanel")->show();
    }
    // Runs teardown and setup by hand, so a case inherits no items, campfire or cooked_once from
    // the one before. The framework's own teardown then pairs with the last setup made here.
    // Pointers into the old game are invalid afterwards.
    void fresh() {
        TearDown();
        SetUp();
    }

    // Presses the recipe's BUAT button, as the player does.
    void craft(const std::string& recipe_id) {
        // Each row is named after its recipe id. A failed ASSERT here leaves only craft(), so the
        // calling test goes on with its own checks.
        Button* b = game->get_node_as<Button>(std::string(LIST) + recipe_id + "/BtnBuat");
        ASSERT_NE(b, nullptr) << recipe_id;
        EXPECT_TRUE(b->press());
    }
    void give(const std::string& id, int qty) { game->_add_item(id, qty, true); }
    void fill_kinds(int n) {
        for (const char* id :
             {"pelt", "fang", "iron_ore", "crystal", "garam", "rumput", "cacing", "daun", "semanggi", "kain"}) {
            // The size counts kinds, not units, which is why kinds already held are skipped: one
            // more unit would not raise it. A bag that starts with n kinds or more is left as it
            // is.
            if (int(game->inventory.size()) >= n) return;
            if (!game->inventory.has(id)) give(id, 1);
        }
        ASSERT_EQ(int(game->inventory.size()), n);
    }
    std::string hint() {
        game->flush_changes();  // the panel shows what the rules changed once flushed
        return game->get_node_as<Label>("UI/HUD/CraftPanel/VBox/LblCraftHint")->text;
    }
};

TEST_F(CraftTest, FireRecipesNeedALitCampfireWithinReach) {
    struct Case {
        const char* name;
        bool fire;
        bool lit;
        double distance;
        bool made;
    };
    // The reach includes its limit: 4.5 m still cooks and 4.6 m does not. 4.5 has an exact binary
    // value, so rounding does not blur the boundary case.
    const Case cases[] = {
        {"no campfire", false, false, 0.0, false},           {"unlit campfire 1 m away", true, false, 1.0, false},
        {"lit campfire 1 m away", true, true, 1.0, true},    {"lit campfire at exactly 4.5 m", true, true, 4.5, true},
        {"lit campfire 4.6 m away", true, true, 4.6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.fire) {
            const Vector3 p = game->player->position;
            Node3D* fire = game->_spawn_building_node("campfire", p + Vector3(float(c.distance), 0.0f, 0.0f), 0.0);
            if (c.lit) game->_light_campfire(fire, 2.0);
        }
        give("air_laut", 1);
        toasts();
        craft("garam");
        EXPECT_EQ(count("garam"), c.made ? 1 : 0);
        // A refusal must leave the sea water in the bag; only a successful craft uses it up.
        EXPECT_EQ(count("air_laut"), c.made ? 0 : 1);
        EXPECT_EQ(game->cooked_once, c.made);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.made ? "Berhasil membuat Garam Laut!" : FIRE_REFUSAL});
        // Recipes without fire do not care.
        give("stone", 1);
        craft("batu_tajam");
        EXPECT_EQ(count("batu_tajam"), 1);
    }
}

TEST_F(CraftTest, ProductsAndQuantities) {
    struct Case {
        const char* recipe;
        const char* out;
        int qty;
    };
    // The recipe id need not be the product id: kail_besi yields a kail, and perbaiki_rakit a
    // raft_repair_kit. One craft may also yield several, as with five arrows.
    const Case cases[] = {
        {"stone_axe", "stone_axe", 1},
        {"campfire_kit", "campfire_kit", 1},
        {"arrow", "arrow", 5},
        {"spike_kit", "spike_kit", 2},
        {"kail", "kail", 1},
        {"kail_besi", "kail", 1},
        {"perbaiki_rakit", "raft_repair_kit", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        fresh();
        const Recipe* rec = ItemDB::find_recipe(c.recipe);
        ASSERT_NE(rec, nullptr);
        for (const RecipeInput& in : rec->inputs()) give(std::string(in.id), in.qty);
        // The counts are taken after all the gifts because the starting bag may already hold an
        // ingredient. For campfire_kit, 2 wood at the start and 4 given make 6, and 2 must remain.
        std::map<std::string, int> before;
        for (const RecipeInput& in : rec->inputs()) before[std::string(in.id)] = count(std::string(in.id));
        craft(c.recipe);
        EXPECT_EQ(count(c.out), c.qty);
        for (const RecipeInput& in : rec->inputs())
            EXPECT_EQ(count(std::string(in.id)), before[std::string(in.id)] - in.qty) << in.id;
        EXPECT_FALSE(game->cooked_once);
    }
}

TEST_F(CraftTest, ShortageNamesTheFirstMissingIngredientInOrder) {
    // Takes away the starting wood, so that wood and rattan are both missing and the toast has to
    // choose one.
    game->_remove_item("wood", 2);
    give("stone", 5);
    craft("shelter_kit");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Bahan kurang: Kayu Gelondong!"});
    give("wood", 8);
    craft("shelter_kit");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Bahan kurang: Serat Rotan!"});
    // The wood check had passed by the second refusal, so an unchanged 8 shows that nothing is
    // taken until every ingredient has been checked.
    EXPECT_EQ(count("wood"), 8);
    EXPECT_EQ(count("stone"), 5);
}

TEST_F(CraftTest, AFullBagRefusesANewProductBeforeUsingAnything) {
    give("stone", 1);
    fill_kinds(10);
    toasts();
    craft("batu_tajam");  // the stone would free its slot, but the test comes first
    EXPECT_EQ(
        toasts(),
        std::vector<std::string>{"Tas penuh (10/10 jenis)! Hasil tidak muat — buat Tas Kulit atau simpan ke Peti."});
    EXPECT_EQ(count("stone"), 1);
    EXPECT_EQ(count("batu_tajam"), 0);
    // A product the bag already holds still fits.
    give("batu_tajam", 1);
    // The gift above went in as an extra kind, and dropping the pelt makes up for it. The second
    // stone matters too: the craft uses one and leaves one, so no slot is freed and the product
    // fits only because its kind is already held.
    game->_remove_item("pelt", 1);
    give("stone", 1);
    toasts();
    craft("batu_tajam");
    EXPECT_EQ(count("batu_tajam"), 2);
}

TEST_F(CraftTest, ShelterUpgradesGoInOrderAndNeedNoRoom) {
    give("wood", 20);
    give("stone", 10);
    give("kain", 5);
    give("kulit_rusa", 5);
    give("tali", 2);
    fill_kinds(10);
    toasts();
    // Materials are ample and the bag is full, so this message shows that the stage order is
    // tested ahead of room.
    craft("shelter_t3");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Upgrade shelter harus berurutan (tahap 2 dulu)."});
    EXPECT_EQ(count("wood"), 22);
    EXPECT_EQ(count("kain"), 5);
    AudioSystem::get().take_played();
    craft("shelter_t2");  // a full bag is no obstacle: nothing enters it
    // 22 wood less 4 leaves 18, 5 hides less 3 leave 2, and both ropes go.
    EXPECT_EQ(count("wood"), 18);
    EXPECT_EQ(count("kulit_rusa"), 2);
    EXPECT_FALSE(game->inventory.has("tali"));
    EXPECT_FALSE(game->inventory.has("shelter_t2"));
    EXPECT_FALSE(game->cooked_once);
    const auto played = AudioSystem::get().take_played();
    EXPECT_NE(std::find(played.begin(), played.end(), "SfxCraft"), played.end());
}

TEST_F(CraftTest, ListShowsEveryRecipeInOrderWithItsIngredients) {
    Node* list = game->get_node(LIST);
    ASSERT_EQ(list->child_count(), int(ItemDB::RECIPES.size())) << "one row per recipe";
    EXPECT_EQ(list->child(0)->name(), "campfire_kit");
    EXPECT_EQ(list->child(72)->name(), "busur_emas");
    auto row_text = [&](const std::string& id) {
        return game->get_node_as<Label>(std::string(LIST) + id + "/LblRecipe")->text;
    };
    EXPECT_EQ(row_text("campfire_kit"), "🔥 Kit Api Unggun (x1)\nBahan: Kayu Gelondong x4, Batu Kali x3");
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(row_text("air_tawar").rfind("💧", 0), 0u);
    EXPECT_NE(row_text("air_tawar").find(" (x1) [🔥Api Unggun]\nBahan: Air Laut x1"), std::string::npos);
    EXPECT_NE(row_text("arrow").find("(x5)\nBahan: Kayu Gelondong x1, "), std::string::npos);
    Button* make = game->get_node_as<Button>(std::string(LIST) + "arrow/BtnBuat");
    EXPECT_EQ(make->text, "BUAT");
    EXPECT_EQ(make->min_size, glm::vec2(95.0f, 42.0f));
}

TEST_F(CraftTest, HintFollowsTheBagNotTheWalk) {
    EXPECT_EQ(hint(), "Status Api Unggun: Jauh dari Api Unggun MENYALA (Masak terkunci — nyalakan api dulu)");
    Node3D* fire = game->_spawn_building_node("campfire", game->player->position + Vector3(2.0f, 0.0f, 0.0f), 0.0);
    game->_light_campfire(fire, 2.0);
    give("wood", 1);  // any bag change rewrites it
    EXPECT_EQ(hint(), "Status Api Unggun: DEKAT API UNGGUN MENYALA (Bisa Memasak!)");
    // Walking away and letting two ticks pass must leave the old text standing, since movement
    // alone does not rewrite the hint.
    stand_at(60.0, 0.0);
    step(2);
    EXPECT_EQ(hint(), "Status Api Unggun: DEKAT API UNGGUN MENYALA (Bisa Memasak!)");
    game->_refresh_crafting_ui();  // as opening the panel does
    // "Jauh" has to follow the prefix directly, at index 19.
    EXPECT_EQ(hint().find("Jauh"), std::string("Status Api Unggun: ").size());
}

TEST_F(CraftTest, FreshWaterAtTheFireCountsAsTheFirstCooking) {
    Node3D* fire = game->_spawn_building_node("campfire", game->player->position + Vector3(1.0f, 0.0f, 0.0f), 0.0);
    game->_light_campfire(fire, 2.0);
    give("stone", 1);
    // Made beside a burning fire, yet it is no cooking: the flag depends on the recipe, not on
    // where the player stands.
    craft("batu_tajam");
    EXPECT_FALSE(game->cooked_once);
    give("air_laut", 1);
    craft("air_tawar");
    EXPECT_TRUE(game->cooked_once);
    EXPECT_EQ(count("air_tawar"), 1);
}

}  // namespace
