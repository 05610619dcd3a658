// The story: the traces found, the titles earned and the gold chest opened.
#pragma once
#include "game/core/field_table.h"
#include <string>
#include <vector>

// Values of the plain fields at start-up and in a fresh world: the table below. A fresh world
// empties the two lists with the story; a save keeps only known ids, each once.
struct StoryState {
    std::vector<std::string> traces_found, titles;
    bool gold_claimed{};
};

inline constexpr field_table::Row<StoryState> STORY_FIELDS[] = {
    field_table::flag("gold_claimed", &StoryState::gold_claimed, false)
        .with_story()
        .saved("gold_claimed", field_table::Load::Story),
};
