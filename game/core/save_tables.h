// The save file's name and the tables its writer and reader share: building state keys and known ids.
#pragma once
#include "game/cooking/v2_cooking.h"
#include "game/story/v2_story.h"
#include <array>
#include <string_view>

namespace save_file {

inline constexpr const char* FILE_NAME = "kirau_wirasagi_v8_save.json";

// A record pairs with a live building of its type this close in x and in z.
inline constexpr double RECORD_MATCH = 0.6;

// The state a building of a type carries into the save, with the range a loaded value must keep.
enum class StateKind { Flag, Whole, Real, Text };
struct StateKey {
    std::string_view type;
    std::string_view key;
    StateKind kind;
    double lo, hi;  // numbers only
};
inline constexpr double NO_LIMIT = 1e9;
inline constexpr StateKey BUILDING_STATE_KEYS[] = {
    {"campfire", "lit", StateKind::Flag, 0, 0},
    {"campfire", "fuel", StateKind::Real, 0, NO_LIMIT},
    {"signal_fire", "lit", StateKind::Flag, 0, 0},
    {"farm_plot", "planted", StateKind::Flag, 0, 0},
    {"farm_plot", "crop", StateKind::Text, 0, 0},
    {"farm_plot", "plant_day", StateKind::Whole, 0, NO_LIMIT},
    {"farm_plot", "fertilized", StateKind::Flag, 0, 0},
    {"farm_plot", "growth", StateKind::Real, 0, 100},
    {"compost_bin", "waste", StateKind::Whole, 0, NO_LIMIT},
    {"compost_bin", "fertilizer", StateKind::Whole, 0, NO_LIMIT},
    {"salt_curing", "input", StateKind::Text, 0, 0},
    {"salt_curing", "ready_day", StateKind::Whole, 0, NO_LIMIT},
    {"smokehouse", "input", StateKind::Text, 0, 0},
    {"smokehouse", "ready_day", StateKind::Whole, 0, NO_LIMIT},
    {"chicken_coop", "count", StateKind::Whole, 0, 3},
    {"raft", "broken", StateKind::Flag, 0, 0},
    {"sailboat", "broken", StateKind::Flag, 0, 0},
};

// The types a kit can place; only these have records.
inline constexpr std::array<std::string_view, 17> BUILD_TYPES = {
    "campfire",    "signal_fire", "shelter",     "storage_chest", "farm_plot", "chicken_coop",
    "chicken_trap", "compost_bin", "toilet",     "salt_curing",   "smokehouse", "snare_trap",
    "bear_trap",   "spike_trap",  "wood_wall",   "raft",          "sailboat",
};

// The ids the saved lists may hold, from the tables that own them.
using V2Cooking::COOK_RECIPE_IDS;
inline constexpr std::array<std::string_view, V2Story::TRACES.size()> TRACE_IDS = [] {
    std::array<std::string_view, V2Story::TRACES.size()> ids{};
    for (size_t i = 0; i < ids.size(); i++) ids[i] = V2Story::TRACES[i].id;
    return ids;
}();
using V2Story::TITLES;

template <size_t N>
bool in_list(const std::array<std::string_view, N>& list, std::string_view id) {
    for (std::string_view s : list)
        if (s == id) return true;
    return false;
}

}  // namespace save_file
