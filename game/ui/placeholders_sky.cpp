// Sky, effects and the light schedule: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_setup_3d_fx_nodes() {}                  // placeholder until its own issue lands
void MainSurvival::_setup_anime_sky() {}                    // placeholder until its own issue lands
void MainSurvival::_update_sky_schedule(bool, bool) {}      // placeholder until its own issue lands
