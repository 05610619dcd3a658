// The shelter and sleep: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_build_shelter_visual(Node3D*) {}  // placeholder until its own issue lands
void MainSurvival::_sleep_in_shelter() {}             // placeholder until its own issue lands
