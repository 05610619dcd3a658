// The body's vitals: health, hunger, thirst, stamina, temperature, hygiene, fever, cold and poison.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct VitalsState {
    double hp{}, hunger{}, thirst{}, stamina{};
    double suhu{}, higienitas{};  // body temperature, hygiene
    bool fever_active{}, cold_active{};
    double stamina_regen_mult{};
    double stamina_bonus_pool{};  // spent before stamina; sleeping in the best shelter fills it
    double poison_remaining{}, poison_dps{}, poison_popup_timer{};
};

inline constexpr field_table::Row<VitalsState> VITALS_FIELDS[] = {
    field_table::real("hp", &VitalsState::hp, 100.0).within(0, 100).saved("hp"),
    field_table::real("hunger", &VitalsState::hunger, 100.0).within(0, 100).saved("hunger"),
    field_table::real("thirst", &VitalsState::thirst, 100.0).within(0, 100).saved("thirst"),
    field_table::real("stamina", &VitalsState::stamina, 100.0).within(0, 100),
    field_table::real("suhu", &VitalsState::suhu, 70.0).within(0, 100).saved("suhu"),
    field_table::real("higienitas", &VitalsState::higienitas, 100.0).within(0, 100).saved("higienitas"),
    field_table::flag("fever_active", &VitalsState::fever_active, false),
    field_table::flag("cold_active", &VitalsState::cold_active, false),
    field_table::real("stamina_regen_mult", &VitalsState::stamina_regen_mult, 1.0).at_least(0),
    field_table::real("stamina_bonus_pool", &VitalsState::stamina_bonus_pool, 0.0)
        .at_least(0)
        .saved("stamina_bonus_pool"),
    field_table::real("poison_remaining", &VitalsState::poison_remaining, 0.0).at_least(0),
    field_table::real("poison_dps", &VitalsState::poison_dps, 0.0).at_least(0),
    field_table::real("poison_popup_timer", &VitalsState::poison_popup_timer, 0.0).at_least(0),
};
