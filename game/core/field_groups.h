// Every group of the controller's fields, and the tables of their plain ones in the order loading
// reads them. The controller holds each group as a base, so a field is found by its name in its group.
#pragma once
#include "game/camp/camp_state.h"
#include "game/cooking/cooking_state.h"
#include "game/core/clock_state.h"
#include "game/core/movement_state.h"
#include "game/core/quest_state.h"
#include "game/core/step_timers.h"
#include "game/core/vitals_state.h"
#include "game/creatures/creature_state.h"
#include "game/interaction/interaction_state.h"
#include "game/items/items_state.h"
#include "game/story/story_state.h"
#include "game/ui/settings_state.h"
#include "game/world/wreck_state.h"

// Calls visit(table) for the table of every group.
template <class Visit>
void for_each_field_table(Visit&& visit) {
    visit(CLOCK_FIELDS);
    visit(CREATURE_FIELDS);
    visit(WRECK_FIELDS);
    visit(STORY_FIELDS);
    visit(QUEST_FIELDS);
    visit(VITALS_FIELDS);
    visit(CAMP_FIELDS);
    visit(ITEMS_FIELDS);
    visit(MOVEMENT_FIELDS);
    visit(STEP_TIMER_FIELDS);
    visit(INTERACTION_FIELDS);
    visit(SETTINGS_FIELDS);
}

// Calls visit(row) for every row of every group.
template <class Visit>
void for_each_field(Visit&& visit) {
    for_each_field_table([&](const auto& table) {
        for (const auto& row : table) visit(row);
    });
}
