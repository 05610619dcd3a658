// Cooking's own state: the recipes unlocked and the picks for the next free cook.
#pragma once
#include "game/core/item_counts.h"
#include <string>
#include <vector>

// A fresh world empties both; the save keeps the unlocked recipes (known ids, each once), not the picks.
struct CookingState {
    std::vector<std::string> unlocked_recipes;
    ItemCounts cook_selected;  // in pick order
};
