// The constant tables of the action key: what the dog eats, which items are fish, ground-item models.
#pragma once
#include "game/items/item_db.h"
#include <array>
#include <string_view>
#include <utility>

namespace ContextTables {

// The dog takes the first of these the bag holds.
inline constexpr std::array<std::string_view, 7> DOG_MEATS = {
    "raw_meat", "cooked_meat", "raw_fish", "cooked_fish", "daging_ayam", "ikan_tuna", "ikan_makerel",
};

// A fish on the ground shows one of these, drawn at random.
inline constexpr std::array<std::string_view, 4> FISH_CATCH_GLB = {
    "fish/Clownfish.glb",
    "animatedfish/Fish1.glb",
    "animatedfish/Fish2.glb",
    "animatedfish/Fish3.glb",
};

// The sea's fish load at scale 1 and are drawn at the sea's own scale; a catch on the ground is shown
// at that size too (at 1 it would be several metres long).
inline constexpr std::array<std::pair<std::string_view, float>, 3> CAUGHT_FISH_SCALE = {{
    {"animatedfish/Fish1.glb", 0.125f},
    {"animatedfish/Fish2.glb", 0.2f},
    {"animatedfish/Fish3.glb", 0.255f},
}};

// Item id -> model path in the asset folder; ids not listed show the fallback sphere.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 14> GROUND_GLB = {{
    {"ikan", "fish/Clownfish.glb"},
    {"raw_fish", "fish/Clownfish.glb"},
    {"ikan_makerel", "fish/Clownfish.glb"},
    {"ikan_tuna", "fish/Clownfish.glb"},
    {"raw_meat", "food/Steak.glb"},
    {"daging_ayam", "food/ChickenLeg.glb"},
    {"telur", "food/Egg.glb"},
    {"wortel", "food/Carrot.glb"},
    {"tomat", "food/Tomato.glb"},
    {"labu", "food/Pumpkin.glb"},
    {"selada", "food/Lettuce.glb"},
    {"terong", "food/Eggplant.glb"},
    {"brokoli", "food/Broccoli.glb"},
    {"paprika", "food/PepperGreen.glb"},
}};

inline bool is_fish_item(std::string_view id) {
    const ItemDef* def = ItemDB::get(id);
    return def && def->is_fish();
}

inline std::string_view ground_model_for(std::string_view id) {
    for (const auto& [item, path] : GROUND_GLB)
        if (item == id) return path;
    return {};
}

}  // namespace ContextTables
