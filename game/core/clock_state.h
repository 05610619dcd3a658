// The day clock and the weather.
#pragma once
#include "game/core/field_table.h"

// Values at start-up and in a fresh world: the table below.
struct ClockState {
    int day_count{};
    double time_of_day{};  // hours, 0 <= t < 24
    bool was_night{}, is_blood_moon{};
    bool blood_skeletons_spawned_tonight{};
    bool is_raining{};
    double weather_timer{};  // seconds to the next change of weather
    double lightning_flash{};  // 0..0.85, decays by itself
    bool auto_saved_today{};
};

inline constexpr field_table::Row<ClockState> CLOCK_FIELDS[] = {
    field_table::whole("day_count", &ClockState::day_count, 1).at_least(1).saved("day"),
    field_table::real("time_of_day", &ClockState::time_of_day, 8.0).at_least(0).below(24).saved("time"),
    field_table::flag("was_night", &ClockState::was_night, false),
    field_table::flag("is_blood_moon", &ClockState::is_blood_moon, false),
    field_table::flag("blood_skeletons_spawned_tonight", &ClockState::blood_skeletons_spawned_tonight, false),
    field_table::flag("is_raining", &ClockState::is_raining, false),
    field_table::real("weather_timer", &ClockState::weather_timer, 50.0),
    field_table::real("lightning_flash", &ClockState::lightning_flash, 0.0).within(0, 0.85).kept(),
    field_table::flag("auto_saved_today", &ClockState::auto_saved_today, false),
};
