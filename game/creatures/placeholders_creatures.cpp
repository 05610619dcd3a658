// Sharks and the dragon's step: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_step_sharks(double) {}                      // placeholder until its own issue lands
void MainSurvival::_step_dragon(Animal3D*, double) {}  // placeholder until its own issue lands
