// Timers that run down by themselves in the fixed update: the action's cooldown, the arm's swing,
// the hit-stop and the camera's shake. A fresh world leaves them to run out.
#pragma once
#include "game/core/field_table.h"

struct StepTimers {
    double action_cooldown{}, swing_timer{}, hitstop_timer{};  // seconds
    double screen_shake{};  // metres of jitter
};

inline constexpr field_table::Row<StepTimers> STEP_TIMER_FIELDS[] = {
    field_table::real("action_cooldown", &StepTimers::action_cooldown, 0.0).at_least(0).kept(),
    field_table::real("swing_timer", &StepTimers::swing_timer, 0.0).at_least(0).kept(),
    field_table::real("hitstop_timer", &StepTimers::hitstop_timer, 0.0).at_least(0).kept(),
    field_table::real("screen_shake", &StepTimers::screen_shake, 0.0).at_least(0).kept(),
};
