// The shipwreck's loot: the day it was last looted, its recipe papers and its one-time robe.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct WreckState {
    int wreck_loot_day{};
    bool wreck_papers_claimed{}, jubah_darma_claimed{};
};

inline constexpr field_table::Row<WreckState> WRECK_FIELDS[] = {
    field_table::whole("wreck_loot_day", &WreckState::wreck_loot_day, 0)
        .at_least(0)
        .saved("wreck_loot_day", field_table::Load::Companions),
    field_table::flag("wreck_papers_claimed", &WreckState::wreck_papers_claimed, false)
        .saved("wreck_papers_claimed", field_table::Load::Story),
    field_table::flag("jubah_darma_claimed", &WreckState::jubah_darma_claimed, false)
        .saved("jubah_darma_claimed", field_table::Load::Companions),
};
