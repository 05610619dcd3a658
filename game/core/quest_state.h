// The quest line, the rescue and victory, the kill counter and this world's one revive.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct QuestState {
    int quest_step{};  // 0..6
    bool endless_mode{}, rescue_pending{}, day100_toast_done{};
    bool cooked_once{}, slept_once{};
    int monsters_killed{};
    bool revive_used{};
};

inline constexpr field_table::Row<QuestState> QUEST_FIELDS[] = {
    field_table::whole("quest_step", &QuestState::quest_step, 0).within(0, 6).saved("quest_step"),
    field_table::flag("endless_mode", &QuestState::endless_mode, false).saved("endless"),
    field_table::flag("rescue_pending", &QuestState::rescue_pending, false).saved("rescue_pending"),
    field_table::flag("day100_toast_done", &QuestState::day100_toast_done, false),
    field_table::flag("cooked_once", &QuestState::cooked_once, false).saved("cooked_once"),
    field_table::flag("slept_once", &QuestState::slept_once, false).saved("slept_once"),
    field_table::whole("monsters_killed", &QuestState::monsters_killed, 0)
        .at_least(0)
        .with_story()
        .saved("monsters_killed", field_table::Load::Story),
    field_table::flag("revive_used", &QuestState::revive_used, false)
        .with_story()
        .saved("revive_used", field_table::Load::Story),
};
