// Fishing's bar and bait, and when the player last relieved themselves.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below. The bar's place and direction are left
// as they were: a new cast sets them.
struct InteractionState {
    bool is_fishing{}, is_fishing_baited{};
    double fish_progress{}, fish_dir{};  // 0..100, +1 or -1
    double last_relief_time{};  // engine milliseconds
};

inline constexpr field_table::Row<InteractionState> INTERACTION_FIELDS[] = {
    field_table::flag("is_fishing", &InteractionState::is_fishing, false),
    field_table::flag("is_fishing_baited", &InteractionState::is_fishing_baited, false),
    field_table::real("fish_progress", &InteractionState::fish_progress, 0.0).within(0, 100).kept(),
    field_table::real("fish_dir", &InteractionState::fish_dir, 1.0).within(-1, 1).kept(),
    field_table::real("last_relief_time", &InteractionState::last_relief_time, -999999.0),
};
