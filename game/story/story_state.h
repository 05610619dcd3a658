// The story's own flag beside its lists: the gold chest opened.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct StoryState {
    bool gold_claimed{};
};

inline constexpr field_table::Row<StoryState> STORY_FIELDS[] = {
    field_table::flag("gold_claimed", &StoryState::gold_claimed, false).with_story().saved("gold_claimed", field_table::Load::Story),
};
