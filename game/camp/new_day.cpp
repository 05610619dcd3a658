// The new-day event at midnight: the night's flags, spoiling food, ready preservers, eggs and compost.
#include "game/core/main_survival.h"

// Sleeping raises the day without passing midnight, so none of this runs on a sleep.
void MainSurvival::_on_new_day_morning() {
    blood_skeletons_spawned_tonight = false;
    _check_spoilage();
    _announce_ready_preservers();
    _lay_morning_eggs();
    _turn_compost();
}
