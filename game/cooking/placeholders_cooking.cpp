// The cooking station and recipe book: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_setup_m3_cook_ui() {}      // placeholder until its own issue lands
void MainSurvival::_spawn_recipe_papers() {}   // placeholder until its own issue lands
void MainSurvival::_refresh_cook_ui() {}       // placeholder until its own issue lands
