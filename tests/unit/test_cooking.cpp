// Cooking: the matcher and its texts over the recipe table, then the station, the recipe book and the papers.
#include "camp_fixture.h"
#include "engine/ui/controls.h"
#include "game/cooking/v2_cooking.h"
#include "game/items/item_db.h"
#include <glm/geometric.hpp>
#include <map>

namespace {

// Writes a bag or a set of picks as a literal, so the tables below can hold both the input and the
// units expected to be used.
ItemCounts pool(std::initializer_list<ItemCounts::Entry> entries) {
    ItemCounts c;
    for (const auto& [id, n] : entries) c.set(id, n);
    return c;
}

// ---- the tables and the matcher -------------------------------------------------------------

TEST(CookingTable, EveryRecipeNamesKnownItemsAndGroups) {
    EXPECT_EQ(V2Cooking::COOK_RECIPES.size(), 22u);
    for (const CookRecipe& rec : V2Cooking::COOK_RECIPES) {
        SCOPED_TRACE(std::string(rec.id));
        // A recipe's id doubles as the id of the dish, which is why the tests can look up an
        // unlocked recipe and count its dish under one name.
        EXPECT_EQ(rec.id, rec.out);
        const ItemDef* dish = ItemDB::get(rec.out);
        // An ASSERT because the lines after it follow the pointer; it ends the whole test, not
        // just this recipe.
        ASSERT_NE(dish, nullptr);
        EXPECT_TRUE(dish->is_food());
        EXPECT_GT(V2Cooking::shelf_days_for(rec.out), 0) << "every dish spoils";
        EXPECT_FALSE(rec.reqs().empty());
        for (const CookReq& r : rec.reqs()) {
            EXPECT_GT(r.count, 0);
            // A requirement's key is either the name of a group or an item id. When no group is
            // found it has to be a real item, and in both cases each food must count as an
            // ingredient, since the panel ignores a pick of anything else.
            if (const auto* group = V2Cooking::group_for_key(r.key)) {
                for (std::string_view id : group->ids) EXPECT_TRUE(V2Cooking::is_cook_ingredient(id)) << id;
            } else {
                EXPECT_TRUE(ItemDB::has(r.key)) << r.key;
                EXPECT_TRUE(V2Cooking::is_cook_ingredient(r.key)) << "the panel must offer " << r.key;
            }
        }
    }
    for (const auto& p : V2Cooking::RECIPE_PAPERS) {
        EXPECT_TRUE(ItemDB::has(p.paper)) << p.paper;
        // A paper has to be an item itself and to point at an existing recipe, or using it would
        // unlock nothing.
        EXPECT_NE(V2Cooking::cook_recipe_by_id(p.recipe), nullptr) << p.recipe;
    }
    // Unknown ids are answered with null and an empty string, so callers can pass on any item id.
    EXPECT_EQ(V2Cooking::cook_recipe_by_id("pizza"), nullptr);
    EXPECT_EQ(V2Cooking::recipe_for_paper("kertas_resep_pizza"), "");
}

// The groups a recipe asks for and the catalogue's categories must name the same foods, or a fish could be
// cooked as fish and yet not spoil, preserve or upset the stomach as one.
TEST(CookingTable, GroupsHoldExactlyTheCataloguesFoodsOfTheirCategory) {
    const struct {
        const char* category;
        std::span<const std::string_view> group;
    } cases[] = {{"meat", V2Cooking::MEATS}, {"fish", V2Cooking::FISHES}, {"veg", V2Cooking::VEGS}};
    for (const auto& c : cases) {
        std::vector<std::string_view> in_catalogue;
        for (const ItemDef& def : ItemDB::ITEMS)
            if (def.category == c.category) in_catalogue.push_back(def.id);
        // Vectors are compared in order, so a group must list its foods in the catalogue's order
        // too, not merely hold the same ones. That order also decides which food is used up first.
        EXPECT_EQ(in_catalogue, std::vector<std::string_view>(c.group.begin(), c.group.end())) << c.category;
    }
}

// Runs the two steps of cooking on plain counts: match_recipe() picks the recipe, then
// resolve_req() works out which units it takes. What was selected beyond those units is absent
// from the result.
TEST(CookingMatch, FirstFittingRecipeAndTheUnitsItUses) {
    struct Case {
        const char* name;
        ItemCounts selected;
        bool fire;
        const char* recipe;  // "" for no match
        ItemCounts used;
    };
    // Several rows fit more than one recipe and so fix the order of the table. Meat, salt and wood
    // could be dendeng or sate, and sate wins with the salt left over. Fish with two vegetables
    // and water becomes sup_campur before sup_ikan, which needs one vegetable. The matcher knows
    // about the fire but not about the wok, so oil gives a fried dish here and the station refuses
    // it later.
    const Case cases[] = {
        {"fish at the fire is grilled", pool({{"raw_fish", 1}}), true, "ikan_bakar", pool({{"raw_fish", 1}})},
        {"fish away from fire is sushi", pool({{"raw_fish", 1}}), false, "sushi", pool({{"raw_fish", 1}})},
        {"tuna counts as fish", pool({{"ikan_tuna", 1}}), false, "sushi", pool({{"ikan_tuna", 1}})},
        {"meat at the fire is roasted", pool({{"raw_meat", 1}}), true, "daging_panggang", pool({{"raw_meat", 1}})},
        {"meat away from fire matches nothing", pool({{"raw_meat", 1}}), false, "", {}},
        {"meat and wood", pool({{"raw_meat", 1}, {"wood", 1}}), true, "sate", pool({{"raw_meat", 1}, {"wood", 1}})},
        {"meat and salt", pool({{"raw_meat", 1}, {"garam", 1}}), true, "dendeng",
         pool({{"raw_meat", 1}, {"garam", 1}})},
        {"wood and salt: sate comes first, the salt stays", pool({{"raw_meat", 1}, {"garam", 1}, {"wood", 1}}), true,
         "sate", pool({{"raw_meat", 1}, {"wood", 1}})},
        {"oil means frying even with no wok", pool({{"raw_meat", 1}, {"minyak", 1}}), true, "daging_goreng",
         pool({{"raw_meat", 1}, {"minyak", 1}})},
        {"vegetable soup with chicken", pool({{"sop_sayur", 1}, {"daging_ayam", 1}}), true, "sop_daging",
         pool({{"sop_sayur", 1}, {"daging_ayam", 1}})},
        {"fish, two vegetables and water", pool({{"raw_fish", 1}, {"tomat", 1}, {"kentang", 1}, {"air_tawar", 1}}),
         true, "sup_campur", pool({{"raw_fish", 1}, {"kentang", 1}, {"tomat", 1}, {"air_tawar", 1}})},
        {"fish, one vegetable and water", pool({{"raw_fish", 1}, {"tomat", 1}, {"air_tawar", 1}}), true, "sup_ikan",
         pool({{"raw_fish", 1}, {"tomat", 1}, {"air_tawar", 1}})},
        {"any protein takes the meat before the fish",
         pool({{"raw_fish", 1}, {"raw_meat", 1}, {"wortel", 2}, {"air_tawar", 1}}), true, "sup_campur",
         pool({{"raw_meat", 1}, {"wortel", 2}, {"air_tawar", 1}})},
        {"salad with avocado", pool({{"selada", 1}, {"tomat", 1}, {"wortel", 1}, {"alpukat", 1}}), false,
         "salad_campur", pool({{"selada", 1}, {"tomat", 1}, {"wortel", 1}, {"alpukat", 1}})},
        {"salad without it", pool({{"selada", 1}, {"tomat", 1}, {"wortel", 1}}), false, "salad",
         pool({{"selada", 1}, {"tomat", 1}, {"wortel", 1}})},
        {"two of one vegetable fill a pair", pool({{"kentang", 2}, {"minyak", 1}}), true, "tumis_sayur",
         pool({{"kentang", 2}, {"minyak", 1}})},
        {"a grill vegetable alone", pool({{"labu", 1}}), true, "sayur_panggang", pool({{"labu", 1}})},
        {"a leaf is no grill vegetable", pool({{"selada", 1}}), true, "", {}},
        {"wood alone at the fire", pool({{"wood", 2}}), true, "", {}},
        {"wood alone away from fire", pool({{"wood", 1}}), false, "", {}},
        {"nothing", {}, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CookRecipe* rec = V2Cooking::match_recipe(c.selected, c.fire);
        EXPECT_EQ(rec ? std::string(rec->id) : "", c.recipe);
        // Without a recipe there are no requirements to resolve.
        if (!rec) continue;
        const ItemCounts used = V2Cooking::resolve_req(rec->reqs(), c.selected);
        EXPECT_EQ(used.entries(), c.used.entries());
    }
}

TEST(CookingMatch, GroupsFillGreedilyInListOrderAndLeaveThePoolAlone) {
    const CookReq two_veg[] = {{"ANY_VEG", 2}};
    const ItemCounts mixed = pool({{"tomat", 1}, {"kentang", 1}});
    // The units come from the group's list from the top, so kentang is taken before tomat although
    // the pool names tomat first.
    EXPECT_EQ(V2Cooking::resolve_req(two_veg, mixed).entries(), pool({{"kentang", 1}, {"tomat", 1}}).entries());
    EXPECT_EQ(mixed.entries(), pool({{"tomat", 1}, {"kentang", 1}}).entries());  // the pool is not changed
    // One vegetable for a need of two gives an empty result, not the one that was found: a recipe
    // is filled completely or not at all.
    EXPECT_TRUE(V2Cooking::resolve_req(two_veg, pool({{"tomat", 1}})).empty());
    const CookReq exact[] = {{"air_tawar", 2}};
    EXPECT_TRUE(V2Cooking::resolve_req(exact, pool({{"air_tawar", 1}})).empty());

    // The group helper takes what it can even when it falls short, and reports the shortfall.
    ItemCounts avail = pool({{"ikan_tuna", 1}});
    ItemCounts used;
    // Asked for two with one tuna at hand, it moves that one from avail to used and returns false.
    // Both arguments are changed even then, so resolve_req() can leave the caller's pool alone
    // only by handing it a copy.
    EXPECT_FALSE(V2Cooking::_take_from_group(avail, used, V2Cooking::FISHES, 2));
    EXPECT_EQ(used.get("ikan_tuna"), 1);
    EXPECT_EQ(avail.get("ikan_tuna"), 0);
}

TEST(CookingText, EffectsAndRequirements) {
    // Parts without an effect are left out, as is the shelf life of food that keeps forever. An
    // item with nothing to tell and an unknown id both give a dash.
    const std::pair<const char*, const char*> effects[] = {
        {"sate", "Lapar +45, HP +5, tahan 4 hari"},
        {"dendeng", "Lapar +30, tahan 10 hari"},
        {"masakan_gosong", "Lapar +10, Haus -5, tahan 4 hari"},
        {"daging_goreng", "Lapar +35, Stamina +10, tahan 4 hari"},
        {"cooked_meat", "Lapar +42, HP +22"},  // keeps forever: no shelf part
        {"wood", "-"},
        {"no_such_item", "-"},
    };
    for (const auto& [id, text] : effects) EXPECT_EQ(V2Cooking::effect_text(id), text) << id;

    // The foods come first, then the wok, then the fire, and a recipe that needs neither ends
    // after its foods, as sushi does.
    const std::pair<const char*, const char*> reqs[] = {
        {"capcay", "Brokoli x1, Wortel x1, Paprika x1, Minyak Hewan x1, Wajan (di tas), Api unggun menyala"},
        {"sushi", "Ikan apa saja x1"},
        {"sup_campur", "Daging/ikan apa saja x1, Sayur apa saja x2, Air Tawar x1, Api unggun menyala"},
        {"sayur_panggang", "Kentang/labu/terong/paprika x1, Api unggun menyala"},
    };
    for (const auto& [id, text] : reqs)
        EXPECT_EQ(V2Cooking::req_display(*V2Cooking::cook_recipe_by_id(id)), text) << id;
}

// ---- the station ------------------------------------------------------------------------------

const char* COOK = "UI/HUD/CookPanel/VBox/";
// Rows carry the recipe's id as their node name, so appending "sushi/Line/LblText" leads to one
// recipe's text. The panel path above is used the same way with item ids.
const char* BOOK = "UI/HUD/RecipeBookPanel/VBox/Scroll/RecipeList/";

// Drives the cooking station through the game's own calls and buttons and reads back the bag, the
// picks, the toasts and the labels. A test fills the bag with bag(), lights a fire if it needs
// one, picks ingredients and cooks. Labels and buttons are read through helpers that flush pending
// changes first, since the panels are not redrawn at once.
class CookTest : public CampTest {
public:
    // Null until light_fire() is called, so a test that wants to put the fire out has to light it
    // first.
    Node3D* fire = nullptr;

    void SetUp() override {
        CampTest::SetUp();
        // One metre from where light_fire() builds its campfire, so lighting it is enough to cook
        // here.
        stand_at(20.0, 22.0);
        bag({});
        toasts();
    }
    // The bag holds exactly these (and the picks nothing).
    void bag(std::initializer_list<ItemCounts::Entry> entries) {
        game->inventory.clear();
        // The six hotbar slots are emptied as well, so none goes on naming an item from the
        // previous bag.
        game->hotbar.assign(6, "");
        for (const auto& [id, n] : entries) game->_add_item(id, n, true);
        // Picks from an earlier bag would otherwise be carried over into the next mix.
        game->cook_selected.clear();
    }
    void light_fire() {
        fire = building("campfire", 21.0, 22.0);
        game->_light_campfire(fire, 2.0);
        // Drops the texts that building and lighting may have given, so that tests can compare the
        // complete list of cooking toasts.
        toasts();
    }
    void open_panel() {
        game->_on_btn_cook_pressed();
        // An ASSERT in a helper leaves only the helper: the failure is recorded, but the test
        // itself goes on.
        ASSERT_TRUE(game->cook_panel->visible);
    }
    void pick(const std::string& id, int times = 1) {
        // Picks go straight to the game, one unit per call, so they also work while the panel is
        // closed; the limits are kept by the game and not by the button.
        for (int i = 0; i < times; i++) game->_cook_add_ingredient(id);
    }
    // The panel shows what the rules changed once the changes are flushed, as before every drawn frame.
    Button* add_button(const std::string& id) {
        game->flush_changes();
        // Null when the item has no row. The button is looked up anew on each call, so no test
        // holds a pointer to a row that a refresh has replaced.
        return game->get_node_as<Button>(std::string(COOK) + "Scroll/IngredientList/" + id + "/Line/BtnCol/BtnAdd");
    }
    std::string text(const std::string& path) {
        game->flush_changes();
        Label* l = game->get_node_as<Label>(path);
        // A wrong path comes back as readable text, so the comparison fails with the path in its
        // message instead of following a null pointer.
        return l ? l->text : "<missing " + path + ">";
    }
    // Taken from the latest toast, which stays readable after toasts() has emptied the list.
    std::string last_colour() const { return game->last_toast.color; }
};

TEST_F(CookTest, PicksStopAtTheBagsCount) {
    bag({{"raw_meat", 2}, {"stone", 3}, {"tomat", 1}});
    open_panel();
    // Three picks with two in the bag stop at 2; the third is ignored without an error.
    pick("raw_meat", 3);
    EXPECT_EQ(game->cook_selected.get("raw_meat"), 2);
    pick("stone");  // the panel never offers it
    EXPECT_FALSE(game->cook_selected.has("stone"));
    EXPECT_EQ(text(std::string(COOK) + "LblSelected"), "Bahan dipilih: Daging Mentah x2");

    ASSERT_NE(add_button("raw_meat"), nullptr);
    // The button closes at the same limit: both pieces of meat are picked, while the tomato still
    // has one to give.
    EXPECT_TRUE(add_button("raw_meat")->disabled);
    EXPECT_FALSE(add_button("tomat")->disabled);
    EXPECT_EQ(add_button("stone"), nullptr);
    EXPECT_TRUE(add_button("tomat")->press());
    EXPECT_EQ(text(std::string(COOK) + "LblSelected"), "Bahan dipilih: Daging Mentah x2, Tomat x1");
    EXPECT_EQ(text(std::string(COOK) + "Scroll/IngredientList/tomat/Line/LblText"), "🍅 Tomat (x1 di tas)");

    // Clearing the picks touches only the selection, so the meat can be picked again at once.
    game->get_node_as<Button>(std::string(COOK) + "Buttons/BtnBersihkan")->press();
    EXPECT_TRUE(game->cook_selected.empty());
    EXPECT_FALSE(add_button("raw_meat")->disabled);
}

TEST_F(CookTest, TheFireLineIsWrittenAtEachRefresh) {
    open_panel();
    EXPECT_EQ(text(std::string(COOK) + "LblFire"),
              "Api: PADAM / jauh — masak butuh api unggun menyala (sushi & salad bisa tanpa api). "
              "Wajan: BELUM ADA (buat dari 1 besi di Craft).");
    light_fire();
    game->_add_item("wajan", 1);
    // The line is written by a refresh, so a fire and a wok that came after the panel was opened
    // show up only after this call.
    game->_refresh_cook_ui();
    EXPECT_EQ(text(std::string(COOK) + "LblFire"), "Api: MENYALA — bisa masak di sini. Wajan: ADA di tas.");
}

TEST_F(CookTest, AwayFromFireAFireDishIsRefusedAndNothingIsLost) {
    bag({{"raw_meat", 1}});
    open_panel();
    pick("raw_meat");
    // Without a fire raw meat matches nothing, just like a bad mix. It must not burn, though,
    // because the same picks would fit a recipe beside a fire; the bag and the picks therefore
    // stay as they are.
    game->_try_cook_free();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Kombinasi itu butuh api unggun MENYALA — nyalakan api dulu!"});
    EXPECT_EQ(count("raw_meat"), 1);
    EXPECT_EQ(game->cook_selected.get("raw_meat"), 1);
    EXPECT_FALSE(game->cooked_once);
}

TEST_F(CookTest, AMixThatMakesNothingBurns) {
    bag({{"wood", 2}, {"selada", 1}});
    open_panel();
    pick("wood", 2);
    game->_try_cook_free();
    EXPECT_EQ(count("wood"), 0);
    // Two logs give one burnt dish: the mix counts as one meal however much went in. The leaf was
    // in the bag but not picked, so it stays.
    EXPECT_EQ(count("masakan_gosong"), 1);
    EXPECT_EQ(count("selada"), 1);
    EXPECT_TRUE(game->cook_selected.empty());
    EXPECT_EQ(toasts(),
              std::vector<std::string>{"Gosong! Kombinasi Kayu Gelondong tidak jadi masakan (bahan terbuang)."});
    EXPECT_EQ(last_colour(), "#f87171");
    // A failure neither counts as having cooked nor opens a recipe.
    EXPECT_FALSE(game->cooked_once);
    EXPECT_TRUE(game->unlocked_recipes.empty());

    // Two kinds are both named, in pick order; the fire changes nothing for a mix that fits no recipe.
    light_fire();
    // Filling the bag again also removes the first burnt dish, which is why a single one is
    // expected at the end. Wood comes first in the bag but the leaf is picked first, so the text
    // proves that the pick order is used.
    bag({{"wood", 1}, {"selada", 1}});
    pick("selada");
    pick("wood");
    game->_try_cook_free();
    EXPECT_EQ(
        toasts(),
        std::vector<std::string>{"Gosong! Kombinasi Selada, Kayu Gelondong tidak jadi masakan (bahan terbuang)."});
    EXPECT_EQ(game->inventory.entries(), pool({{"masakan_gosong", 1}}).entries());
}

TEST_F(CookTest, ADishUsesOnlyWhatItsRecipeTakes) {
    light_fire();
    bag({{"raw_meat", 2}, {"tomat", 1}});
    open_panel();
    pick("raw_meat");
    pick("tomat");
    game->_try_cook_free();
    EXPECT_EQ(count("daging_panggang"), 1);
    // Of two pieces of meat one was picked and used. The tomato was picked too, but roasting does
    // not ask for it, so it is still in the bag.
    EXPECT_EQ(count("raw_meat"), 1);
    EXPECT_EQ(count("tomat"), 1);
    EXPECT_TRUE(game->cook_selected.empty());
    EXPECT_TRUE(game->cooked_once);
    // The first success gives two toasts, the unlocking before the dish. Cooking it again below
    // gives just the second and leaves the list of recipes with one entry.
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{"Resep baru terbuka di Buku Resep: Daging Panggang!",
                                        "Berhasil memasak Daging Panggang! (Lapar +40, tahan 4 hari)"}));
    EXPECT_EQ(game->unlocked_recipes, std::vector<std::string>{"daging_panggang"});
    EXPECT_EQ(text(std::string(COOK) + "LblSelected"), "Bahan dipilih: (belum ada — ketuk bahan di bawah, lalu MASAK)");

    AudioSystem::get().take_played();
    pick("raw_meat");
    game->_try_cook_free();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Berhasil memasak Daging Panggang! (Lapar +40, tahan 4 hari)"});
    EXPECT_EQ(last_colour(), "#34d399");
    EXPECT_EQ(count("daging_panggang"), 2);
    EXPECT_EQ(game->unlocked_recipes, std::vector<std::string>{"daging_panggang"});
}

TEST_F(CookTest, AFryingMixWithoutAWokIsRefusedAndThePicksAreEmptied) {
    light_fire();
    bag({{"raw_meat", 1}, {"minyak", 1}});
    pick("raw_meat");
    pick("minyak");
    game->_try_cook_free();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Butuh Wajan Besi! Buat dari 1 besi di menu Craft (C)."});
    EXPECT_EQ(game->inventory.entries(), pool({{"raw_meat", 1}, {"minyak", 1}}).entries());
    // Here the picks are dropped, unlike after the refusal for want of a fire, so they have to be
    // made again once the wok is there. The ingredients themselves are untouched.
    EXPECT_TRUE(game->cook_selected.empty());

    game->_add_item("wajan", 1);
    pick("raw_meat");
    pick("minyak");
    game->_try_cook_free();
    EXPECT_EQ(game->inventory.entries(), pool({{"wajan", 1}, {"daging_goreng", 1}}).entries());  // the wok stays
}

TEST_F(CookTest, PicksAreCutToTheBagWhenCookingStarts) {
    light_fire();
    bag({{"raw_meat", 1}, {"raw_fish", 2}});
    open_panel();
    pick("raw_meat");
    pick("raw_fish", 2);
    // The picks now ask for more than the bag holds: one meat against none, two fish against one.
    // Cut to the bag, a single fish remains and is grilled; uncut, the mix would still count the
    // meat that is gone.
    game->_remove_item("raw_meat", 1);  // eaten from the hotbar while the panel is open
    game->_remove_item("raw_fish", 1);
    game->_try_cook_free();
    EXPECT_EQ(count("ikan_bakar"), 1);
    EXPECT_EQ(count("raw_fish"), 0);

    bag({{"raw_meat", 1}});
    pick("raw_meat");
    // Eating the only picked item leaves nothing after the cut, and an empty selection must ask
    // for ingredients instead of burning.
    game->_consume_food("raw_meat");
    toasts();
    game->_try_cook_free();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Pilih bahan dulu (ketuk +1 pada bahan di tas)."});
    EXPECT_EQ(last_colour(), "#fef08a");
    EXPECT_TRUE(game->cook_selected.empty());
}

TEST_F(CookTest, DishesAndTheBurntMixEnterAFullBag) {
    light_fire();
    bag({{"raw_meat", 2},
         {"wood", 2},
         {"stone", 1},
         {"pelt", 1},
         {"fang", 1},
         {"iron_ore", 1},
         {"crystal", 1},
         {"rumput", 1},
         {"daun", 1},
         {"kain", 1}});
    // Makes sure that the ten kinds really fill the bag, or the checks below would prove nothing.
    ASSERT_EQ(int(game->inventory.size()), game->_bag_capacity());
    // There are two each of meat and wood, so using one frees no slot: the dish has to go in as an
    // eleventh kind and the burnt mix as a twelfth, two above capacity.
    pick("raw_meat");
    game->_try_cook_free();
    EXPECT_EQ(count("daging_panggang"), 1);
    pick("wood");
    game->_try_cook_free();  // one wood alone makes nothing
    EXPECT_EQ(count("masakan_gosong"), 1);
    EXPECT_EQ(int(game->inventory.size()), game->_bag_capacity() + 2);
}

TEST_F(CookTest, TheEmptyBagLineReplacesTheRows) {
    bag({{"raw_fish", 1}, {"stone", 1}});
    open_panel();
    Node* list = game->get_node(std::string(COOK) + "Scroll/IngredientList");
    // Stone is no ingredient and gets no row, so the fish is the only child.
    ASSERT_EQ(list->child_count(), 1);
    game->_remove_item("raw_fish", 1);
    game->_refresh_cook_ui();
    // The count is 1 both before and after, so it is the text below that tells the fish row from
    // the empty line.
    ASSERT_EQ(list->child_count(), 1);
    EXPECT_EQ(text(std::string(COOK) + "Scroll/IngredientList/LblEmpty"),
              "Tas tidak berisi bahan masak. Berburu, mancing, atau panen kebun dulu.");
}

TEST_F(CookTest, TheBookCooksUnlockedDishesFromTheWholeBag) {
    light_fire();
    bag({{"ikan_tuna", 1}, {"raw_fish", 1}, {"raw_meat", 1}, {"minyak", 1}});
    open_panel();
    game->get_node_as<Button>(std::string(COOK) + "Buttons/BtnBukuResep")->press();
    EXPECT_TRUE(game->recipe_book_panel->visible);
    EXPECT_FALSE(game->cook_panel->visible);
    EXPECT_EQ(text(std::string(BOOK) + "sushi/Line/LblText"),
              "??? Resep terkunci\n(Coba masak sendiri di api unggun, atau cari kertas resep.)");
    Button* locked = game->get_node_as<Button>(std::string(BOOK) + "sushi/Line/BtnCol/BtnTerkunci");
    ASSERT_NE(locked, nullptr);
    // A locked row shows neither name nor ingredients, and its button refuses the press. The
    // direct calls below go round the button to check that the game itself turns down locked and
    // unknown recipes.
    EXPECT_FALSE(locked->press());
    game->_try_cook_recipe("sushi");  // locked: nothing
    game->_try_cook_recipe("pizza");
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(count("raw_fish"), 1);

    // Beside the fire the book still makes sushi, taking the group's first listed fish.
    game->unlocked_recipes = {"sushi", "daging_goreng", "sup_ikan"};
    // The list was set by hand, so the rows have to be built again before the button for cooking
    // exists.
    game->_populate_recipe_book();
    EXPECT_EQ(text(std::string(BOOK) + "sushi/Line/LblText"),
              "🍣 Sushi Ikan\nBahan: Ikan apa saja x1\nEfek: Lapar +25, HP +5, tahan 4 hari");
    game->get_node_as<Button>(std::string(BOOK) + "sushi/Line/BtnCol/BtnMasak")->press();
    // Nothing was picked: the book searches the whole bag. A fish at the fire would be grilled by
    // free cooking, but the book makes the recipe that was asked for. Of the two fish raw_fish
    // goes, being listed first, and the tuna is left for the soup below.
    EXPECT_EQ(count("sushi"), 1);
    EXPECT_EQ(count("raw_fish"), 0);
    EXPECT_EQ(count("ikan_tuna"), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Berhasil memasak Sushi Ikan! (Lapar +25, HP +5, tahan 4 hari)"});

    game->_try_cook_recipe("daging_goreng");  // no wok
    EXPECT_EQ(toasts(), std::vector<std::string>{"Butuh Wajan Besi! Buat dari 1 besi di menu Craft (C)."});
    EXPECT_EQ(count("raw_meat"), 1);
    EXPECT_EQ(count("minyak"), 1);

    game->_try_cook_recipe("sup_ikan");
    // The tuna would do as the fish, but vegetable and water are missing. The text lists
    // everything the recipe needs, not just what is lacking.
    EXPECT_EQ(toasts(),
              std::vector<std::string>{"Bahan kurang untuk Sup Ikan: Ikan apa saja x1, Sayur apa saja x1, "
                                       "Air Tawar x1, Api unggun menyala"});

    // Away from the fire a fire dish is refused even from the book.
    game->_set_campfire_state(fire, false, 0.0);
    // With the wok in the bag and the meat and oil still there, the fire is the one thing missing,
    // so the refusal has to name it.
    game->_add_item("wajan", 1);
    game->_try_cook_recipe("daging_goreng");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Masakan ini butuh api unggun MENYALA — nyalakan api dulu!"});
    EXPECT_EQ(count("raw_meat"), 1);
}

TEST_F(CookTest, RecipePapersUnlockOnce) {
    bag({{"kertas_resep_sate", 2}, {"stone", 1}});
    game->_use_inventory_item("kertas_resep_sate");
    EXPECT_EQ(game->unlocked_recipes, std::vector<std::string>{"sate"});
    // Using a paper takes one of the two. The second use finds the recipe open already and must
    // leave the other paper in the bag.
    EXPECT_EQ(count("kertas_resep_sate"), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Resep baru terbuka di Buku Resep: Sate Daging!"});
    EXPECT_EQ(last_colour(), "#facc15");

    game->_use_inventory_item("kertas_resep_sate");
    EXPECT_EQ(count("kertas_resep_sate"), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Resep Sate Daging sudah terbuka di Buku Resep."});
    EXPECT_EQ(last_colour(), "#fef08a");

    // Neither call may unlock anything: the first names a paper the player does not have, the
    // second an item that is no paper.
    game->_use_recipe_paper("kertas_resep_sushi");  // not in the bag
    game->_use_recipe_paper("stone");
    EXPECT_EQ(game->unlocked_recipes, std::vector<std::string>{"sate"});
}

TEST_F(CookTest, FourPapersLieInEveryFreshWorld) {
    const std::map<std::string, std::pair<float, float>> spots = {
        {"kertas_resep_dendeng", {27.0f, 20.0f}},
        {"kertas_resep_sushi", {10.0f, -18.0f}},
        {"kertas_resep_capcay", {-6.0f, -18.0f}},
        {"kertas_resep_sup_ikan", {2.0f, 60.0f}},
    };
    game->start_fresh_world();  // the fixture clears the papers away
    step(1);
    for (int world = 0; world < 2; world++) {
        // Keyed by item id, so a fifth item of another kind would change the size. Papers of the
        // previous world that wait for deletion are passed over.
        std::map<std::string, Vector3> found;
        for (Node* n : game->children())
            if (variant_bool(n->get_prop("ground_item")) && !n->is_queued_for_deletion())
                found[variant_string(n->get_prop("item_id"))] = static_cast<Node3D*>(n)->position;
        ASSERT_EQ(found.size(), spots.size());
        for (const auto& [paper, xz] : spots) {
            SCOPED_TRACE(paper);
            // Ends the test for a missing paper before found[paper] would quietly insert one at a
            // default position.
            ASSERT_TRUE(found.count(paper));
            const Vector3 p = found[paper];
            EXPECT_FLOAT_EQ(p.x, xz.first);
            EXPECT_FLOAT_EQ(p.z, xz.second);
            EXPECT_NEAR(p.y, game->_ground_height_at(xz.first, xz.second) + 0.2, 1e-4);
        }
        // Taking one and building a new world lays all four again.
        stand_at(27.0, 20.5);
        game->_pick_up_ground_item(game->_get_nearest_ground_item(2.5));
        // Still 1 in the second round, so a fresh world also empties the bag.
        EXPECT_EQ(count("kertas_resep_dendeng"), 1);
        game->start_fresh_world();
        step(1);
    }
}

TEST_F(CookTest, EveryPaperCanBeTakenWithTheActionKey) {
    // Where the player stands: on the paper, or on its far side from a story trace that would
    // answer the key first.
    const struct {
        const char* paper;
        double x, z;
    } stands[] = {
        {"kertas_resep_dendeng", 27.0, 20.0},
        {"kertas_resep_sushi", 9.0, -19.0},  // the skull lies 2.8 m the other way
        {"kertas_resep_capcay", -6.0, -18.0},
        {"kertas_resep_sup_ikan", 2.0, 60.0},
    };
    game->start_fresh_world();
    step(1);
    for (const auto& s : stands) {
        SCOPED_TRACE(s.paper);
        // Keeps earlier papers out of the count, so each stand has to give its own paper in a
        // single press.
        game->inventory.clear();
        stand_at(s.x, s.z);
        press();
        EXPECT_EQ(count(s.paper), 1);
    }
}

}  // namespace
