// Gardens, traps, coops and the morning event: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_update_buildings_step(double) {}  // placeholder until its own issue lands
void MainSurvival::_lay_morning_eggs() {}             // placeholder until its own issue lands
void MainSurvival::_turn_compost() {}                 // placeholder until its own issue lands
void MainSurvival::_spawn_camp_props() {}              // placeholder until its own issue lands
void MainSurvival::_apply_crop_visual(Node3D*) {}      // placeholder until its own issue lands
void MainSurvival::_interact_farm_plot(Node3D*) {}     // placeholder until its own issue lands
std::string MainSurvival::_choose_seed_to_plant() const { return ""; }  // placeholder until its own issue lands
bool MainSurvival::_garden_is_ready(Node3D*) const { return false; }   // placeholder until its own issue lands
void MainSurvival::_interact_chicken_coop(Node3D*) {}  // placeholder until its own issue lands
void MainSurvival::_interact_compost_bin(Node3D*) {}   // placeholder until its own issue lands
void MainSurvival::_interact_toilet(Node3D*) {}        // placeholder until its own issue lands
void MainSurvival::_sync_all_coop_chickens() {}        // placeholder until its own issue lands
