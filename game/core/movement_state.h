// Crouching, the follow camera and riding a vessel.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct MovementState {
    bool is_crouching{}, crouch_toggle{};  // crouching is either the held key or the button's toggle
    double cam_yaw{};  // radians, grows without bound
    double cam_dist{};  // metres, 6.5..22
    bool active_vessel_is_sailboat{}, vessel_warn_done{};
    double walk_cycle{};  // the legs' phase, radians
};

inline constexpr field_table::Row<MovementState> MOVEMENT_FIELDS[] = {
    field_table::flag("is_crouching", &MovementState::is_crouching, false).with_story(),
    field_table::flag("crouch_toggle", &MovementState::crouch_toggle, false).with_story(),
    field_table::real("cam_yaw", &MovementState::cam_yaw, 0.0),
    field_table::real("cam_dist", &MovementState::cam_dist, 11.5).within(6.5, 22.0),
    field_table::flag("active_vessel_is_sailboat", &MovementState::active_vessel_is_sailboat, false),
    field_table::flag("vessel_warn_done", &MovementState::vessel_warn_done, false),
    field_table::real("walk_cycle", &MovementState::walk_cycle, 0.0).kept(),
};
