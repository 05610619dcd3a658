// The save file's name and the tables its writer and reader share: the ids the saved lists may hold.
#pragma once
#include "engine/base/variant.h"
#include "game/camp/building_types.h"
#include "game/cooking/v2_cooking.h"
#include "game/story/v2_story.h"
#include <array>
#include <string_view>

namespace save_file {

inline constexpr const char* FILE_NAME = "kirau_wirasagi_v8_save.json";

// The two positions a save may lack: the player's and the dog's (also written when there is no dog).
// They differ from where a fresh world puts either.
inline const Vector3 NO_PLAYER_POS{0.0f, 2.0f, 0.0f};
inline const Vector3 NO_DOG_POS{22.0f, 2.0f, 26.0f};

inline constexpr const char* const EQUIP_SLOTS[] = {"head", "body", "weapon", "tool", "bag", "feet"};

// The building types, their state keys and the pairing distance live in the building-type table.
using building_types::NO_LIMIT;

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
