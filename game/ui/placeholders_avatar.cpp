// The player avatar: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_build_player_mesh() {}                 // placeholder until its own issue lands
void MainSurvival::_update_player_equipment_visuals() {}   // placeholder until its own issue lands
