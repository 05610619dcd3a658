// Checks of the crafting recipe table against the item catalogue.
#include "game/items/item_db.h"
#include "game/items/recipes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

// The set refuses a second insert of the same id, which exposes duplicates. Ids may hold lowercase
// letters, digits and underscores, so a space or a capital fails.
TEST(Recipes, TableIsCompleteWithUniqueIds) {
    EXPECT_FALSE(ItemDB::RECIPES.empty());
    std::set<std::string_view> ids;
    for (const Recipe& r : ItemDB::RECIPES) {
        EXPECT_TRUE(ids.insert(r.id).second) << "duplicate recipe " << r.id;
        for (char c : r.id) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << r.id;
    }
}

TEST(Recipes, EveryOutputAndIngredientIsCatalogued) {
    for (const Recipe& r : ItemDB::RECIPES) {
        EXPECT_TRUE(ItemDB::has(r.out)) << r.id << " makes unknown " << r.out;
        EXPECT_GE(r.qty, 1) << r.id;
        // Holds just the filled entries of req, so the loop over k below starts at the first
        // unused slot.
        auto inputs = r.inputs();
        EXPECT_FALSE(inputs.empty()) << r.id;
        // Made anew for each recipe: an ingredient may recur across recipes but not within one.
        std::set<std::string_view> seen;
        for (const RecipeInput& in : inputs) {
            EXPECT_TRUE(ItemDB::has(in.id)) << r.id << " needs unknown " << in.id;
            EXPECT_GE(in.qty, 1) << r.id << " " << in.id;
            EXPECT_TRUE(seen.insert(in.id).second) << r.id << " lists " << in.id << " twice";
        }
        // A filled entry after an empty one would silently drop out of inputs().
        for (size_t k = inputs.size(); k < MAX_RECIPE_INPUTS; ++k)
            EXPECT_TRUE(r.req[k].id.empty() && r.req[k].qty == 0) << r.id << " has a gap in req";
    }
}

TEST(Recipes, OutputAndQuantityFollowTheId) {
    // The exceptions to the rule that a recipe makes one piece of the item it is named after. For
    // example, "kail_besi" makes "kail" and "arrow" gives 5. A new recipe that breaks the rule
    // needs an entry in one of these maps.
    const std::map<std::string_view, std::string_view> other_output = {{"perbaiki_rakit", "raft_repair_kit"},
                                                                       {"kail_besi", "kail"}};
    const std::map<std::string_view, int> batch = {{"arrow", 5}, {"spike_kit", 2}};
    for (const Recipe& r : ItemDB::RECIPES) {
        auto o = other_output.find(r.id);
        EXPECT_EQ(r.out, o == other_output.end() ? r.id : o->second) << r.id;
        auto b = batch.find(r.id);
        EXPECT_EQ(r.qty, b == batch.end() ? 1 : b->second) << r.id;
    }
}

TEST(Recipes, FireAndShelterRecipes) {
    std::set<std::string_view> fire;
    std::vector<int> stages;
    for (const Recipe& r : ItemDB::RECIPES) {
        if (r.need_fire) fire.insert(r.id);
        // Zero marks a recipe that does not raise the shelter, so the checks below apply to
        // upgrades alone.
        if (r.shelter_upgrade == 0) continue;
        stages.push_back(r.shelter_upgrade);
        const ItemDef* def = ItemDB::get(r.out);
        ASSERT_NE(def, nullptr);
        EXPECT_TRUE(def->is_build()) << r.id;
        // The level is part of the build id: level 2 must give "shelter_up2".
        EXPECT_EQ(def->build_id, "shelter_up" + std::to_string(r.shelter_upgrade)) << r.id;
        EXPECT_FALSE(r.need_fire) << r.id;
    }
    EXPECT_EQ(
        fire,
        (std::set<std::string_view>{"garam", "air_tawar", "minyak", "cooked_meat", "cooked_fish", "clean_water"}));
    // A vector keeps the table's order, so the levels must be listed as 2, 3, 4 with no gap or
    // repeat, while the fire recipes above are a set and may stand in any order.
    EXPECT_EQ(stages, (std::vector<int>{2, 3, 4}));
}

TEST(Recipes, EachGardenSeedComesFromOneSeed) {
    for (std::string_view seed : ItemDB::SEED_IDS) {
        const Recipe* r = ItemDB::find_recipe(seed);
        ASSERT_NE(r, nullptr) << seed;
        // Asserted, not just expected, because the lines below index the first input.
        ASSERT_EQ(r->inputs().size(), 1u) << seed;
        EXPECT_EQ(r->inputs()[0].id, "seed");
        EXPECT_EQ(r->inputs()[0].qty, 1);
    }
}

TEST(Recipes, EveryKitAndAllButOneEquipmentCanBeCrafted) {
    std::set<std::string_view> made;
    // Gathers outputs rather than recipe ids, since the two can differ.
    for (const Recipe& r : ItemDB::RECIPES) made.insert(r.out);
    std::vector<std::string_view> uncraftable;
    for (const ItemDef& d : ItemDB::ITEMS)
        if ((d.is_build() || d.is_equip()) && !made.count(d.id)) uncraftable.push_back(d.id);
    // The robe comes only from the shipwreck.
    EXPECT_EQ(uncraftable, (std::vector<std::string_view>{"jubah_darma"}));
}

TEST(Recipes, LookupAndIngredientOrder) {
    EXPECT_EQ(ItemDB::find_recipe("nope"), nullptr);
    // An empty id must find nothing, just like an unknown one.
    EXPECT_EQ(ItemDB::find_recipe(""), nullptr);
    // Both fish-hook recipes make the same item, from different materials.
    const Recipe* bone = ItemDB::find_recipe("kail");
    const Recipe* iron = ItemDB::find_recipe("kail_besi");
    // Stops the test here if either recipe is missing, before the pointers are followed.
    ASSERT_TRUE(bone && iron);
    EXPECT_EQ(bone->out, iron->out);
    EXPECT_EQ(bone->inputs()[0].id, "tulang");
    EXPECT_EQ(iron->inputs()[0].id, "iron_ore");
    // The order of req is the order of the shortage test: wood is named before fibre.
    const Recipe* hut = ItemDB::find_recipe("shelter_kit");
    ASSERT_NE(hut, nullptr);
    // A vector and not a set, because the order itself is under test.
    std::vector<std::string_view> order;
    for (const RecipeInput& in : hut->inputs()) order.push_back(in.id);
    EXPECT_EQ(order, (std::vector<std::string_view>{"wood", "fiber", "stone"}));
}
