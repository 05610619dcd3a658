// What the world remembers of its creatures: the dog's last meal and the dragon's death.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct CreatureState {
    int dog_last_fed_day{};
    bool dragon_dead{};
};

inline constexpr field_table::Row<CreatureState> CREATURE_FIELDS[] = {
    field_table::whole("dog_last_fed_day", &CreatureState::dog_last_fed_day, 1)
        .saved("dog_last_fed_day", field_table::Load::Companions)
        .loads_within(1, field_table::WHOLE_LIMIT),
    field_table::flag("dragon_dead", &CreatureState::dragon_dead, false)
        .with_story()
        .saved("dragon_dead", field_table::Load::Story),
};
