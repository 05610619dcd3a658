// The story world and codex: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_spawn_m4_world() {}     // placeholder until its own issue lands
void MainSurvival::_refresh_codex_m4() {}   // placeholder until its own issue lands
Node3D* MainSurvival::_get_nearest_trace(double) { return nullptr; }  // placeholder until its own issue lands
void MainSurvival::_interact_trace(Node3D*) {}                        // placeholder until its own issue lands
