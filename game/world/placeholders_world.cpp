// The shipwreck and the east-beach dock: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_build_shipwreck() {}         // placeholder until its own issue lands
Node3D* MainSurvival::_get_nearest_vessel(double) { return nullptr; }  // placeholder until its own issue lands
void MainSurvival::_loot_shipwreck() {}                                // placeholder until its own issue lands
void MainSurvival::_update_open_sea_danger() {}                        // placeholder until its own issue lands
