// The camp's own progress: the shelter's level, the lighthouse's stage, the signal fire, friction.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct CampState {
    int shelter_level{};     // 1..4
    int lighthouse_stage{};  // 0..3
    bool signal_fire_lit{};
    bool friction_pending{};  // a fire is being lit by friction
};

inline constexpr field_table::Row<CampState> CAMP_FIELDS[] = {
    field_table::whole("shelter_level", &CampState::shelter_level, 1).within(1, 4).saved("shelter_level"),
    field_table::whole("lighthouse_stage", &CampState::lighthouse_stage, 0).within(0, 3).saved("lighthouse_stage"),
    field_table::flag("signal_fire_lit", &CampState::signal_fire_lit, false).saved("signal_fire_lit"),
    field_table::flag("friction_pending", &CampState::friction_pending, false),
};
