// The dog, chickens, sharks and the dragon's step: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_spawn_dog() {}                              // placeholder until its own issue lands
void MainSurvival::_spawn_wild_chickens(int) {}                 // placeholder until its own issue lands
void MainSurvival::_step_critters(double) {}                    // placeholder until its own issue lands
void MainSurvival::_step_sharks(double) {}                      // placeholder until its own issue lands
bool MainSurvival::_try_feed_dog() { return false; }  // placeholder until its own issue lands
void MainSurvival::_step_dragon(Animal3D*, double) {}  // placeholder until its own issue lands
Node3D* MainSurvival::_first_wild_chicken_within(Vector3, double) { return nullptr; }  // placeholder until its own issue lands
void MainSurvival::_hit_wild_chicken(Node3D*, double, Vector3) {}  // placeholder until its own issue lands
