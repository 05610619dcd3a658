// The hotbar's selected slot and the gold skin's two flags (kept across worlds within one run).
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct ItemsState {
    int selected_slot{};  // 0..5
    bool premium_skin_gold{}, premium_skin_granted{};
};

inline constexpr field_table::Row<ItemsState> ITEMS_FIELDS[] = {
    field_table::whole("selected_slot", &ItemsState::selected_slot, 0).within(0, 5),
    field_table::flag("premium_skin_gold", &ItemsState::premium_skin_gold, false).kept().saved("premium_skin_gold", field_table::Load::Story),
    field_table::flag("premium_skin_granted", &ItemsState::premium_skin_granted, false).kept().saved("premium_skin_granted", field_table::Load::Story),
};
