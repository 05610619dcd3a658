// Settings that live for the run, kept across worlds: the graphics quality.
#pragma once
#include "game/core/field_table.h"

struct SettingsState {
    bool high_gfx{};
};

inline constexpr field_table::Row<SettingsState> SETTINGS_FIELDS[] = {
    field_table::flag("high_gfx", &SettingsState::high_gfx, true).kept(),
};
