// Quests, rescue and victory: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_update_quest_progression() {}         // placeholder until its own issue lands
void MainSurvival::_check_victory_conditions() {}         // placeholder until its own issue lands
void MainSurvival::_trigger_victory() {}                  // placeholder until its own issue lands
void MainSurvival::_on_btn_endless_continue_pressed() {}  // placeholder until its own issue lands
void MainSurvival::_spawn_rescue_ship() {}               // placeholder until its own issue lands
