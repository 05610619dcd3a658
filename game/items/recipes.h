// The crafting recipes, in the order the crafting list shows them.
#pragma once
#include <span>
#include <string_view>

struct RecipeInput {
    std::string_view id = {};
    int qty = 0;
};

inline constexpr int MAX_RECIPE_INPUTS = 4;

struct Recipe {
    std::string_view id = {};
    std::string_view out = {};  // the item made; equals id except "perbaiki_rakit" and "kail_besi"
    int qty = 1;  // units made per craft
    RecipeInput req[MAX_RECIPE_INPUTS] = {};  // consumed, in order; unused entries have an empty id
    bool need_fire = false;  // the player must stand near a lit campfire
    int shelter_upgrade = 0;  // 2, 3 or 4 on the shelter recipes (no item is made); 0 elsewhere

    // The used part of req, in order: the order of the ingredient text and of the shortage test.
    std::span<const RecipeInput> inputs() const;
};

namespace ItemDB {

extern const std::span<const Recipe> RECIPES;

// The recipe with this id, or null.
const Recipe* find_recipe(std::string_view id);

}  // namespace ItemDB
