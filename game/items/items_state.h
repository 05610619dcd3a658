// The bag, the hotbar, equipment, food ages and the camp chest; the selected slot and the gold
// skin's two flags (kept across worlds within one run).
#pragma once
#include "game/core/field_table.h"
#include "game/core/item_counts.h"
#include <map>
#include <string>
#include <vector>

// Values of the plain fields at start-up and in a fresh world: the table below. A fresh world
// empties the bag, the chest, the hotbar, equipment and food ages; the save and the console check
// each entry's item id.
struct ItemsState {
    static constexpr int HOTBAR_SLOTS = 6;
    ItemCounts inventory;
    std::vector<std::string> hotbar = std::vector<std::string>(HOTBAR_SLOTS, "");
    int selected_slot{};  // 0..5
    std::map<std::string, std::string> equipped;  // "head", "body", "weapon", "tool", "bag", "feet"
    std::map<std::string, int> food_age;  // item id -> day it entered the bag
    ItemCounts chest_storage;
    bool premium_skin_gold{}, premium_skin_granted{};
};

inline constexpr field_table::Row<ItemsState> ITEMS_FIELDS[] = {
    field_table::whole("selected_slot", &ItemsState::selected_slot, 0).within(0, 5),
    field_table::flag("premium_skin_gold", &ItemsState::premium_skin_gold, false)
        .kept()
        .saved("premium_skin_gold", field_table::Load::Story),
    field_table::flag("premium_skin_granted", &ItemsState::premium_skin_granted, false)
        .kept()
        .saved("premium_skin_granted", field_table::Load::Story),
};
