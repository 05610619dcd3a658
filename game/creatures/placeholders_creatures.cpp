// Creatures and their populations: placeholders until their own issue lands. No creature exists yet.
#include "game/core/main_survival.h"

void MainSurvival::_spawn_wildlife(int, const std::string&) {}  // placeholder until its own issue lands
void MainSurvival::_spawn_v2_wildlife() {}                      // placeholder until its own issue lands
void MainSurvival::_spawn_dog() {}                              // placeholder until its own issue lands
void MainSurvival::_spawn_wild_chickens(int) {}                 // placeholder until its own issue lands
int MainSurvival::_tiger_spawn_count(int base) { return base; } // placeholder until its own issue lands
void MainSurvival::_spawn_blood_skeletons() {}                  // placeholder until its own issue lands
void MainSurvival::_on_nightfall_predation() {}                 // placeholder until its own issue lands
void MainSurvival::_spawn_cave_monsters(int) {}                 // placeholder until its own issue lands
void MainSurvival::_step_wildlife_all(double) {}                // placeholder until its own issue lands
void MainSurvival::_step_critters(double) {}                    // placeholder until its own issue lands
void MainSurvival::_step_sharks(double) {}                      // placeholder until its own issue lands
bool MainSurvival::_try_feed_dog() { return false; }  // placeholder until its own issue lands
