// The lighthouse site and the signal fire: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_build_lighthouse_site() {}  // placeholder until its own issue lands
void MainSurvival::_set_signal_fire_state(Node3D*, bool) {}  // placeholder until its own issue lands
void MainSurvival::_interact_signal_fire(Node3D*) {}         // placeholder until its own issue lands
void MainSurvival::_try_upgrade_lighthouse() {}              // placeholder until its own issue lands
