// Panel switching, settings and volumes: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_close_all_modals_except(Control*) {}   // placeholder until its own issue lands
void MainSurvival::_on_slider_bgm_changed(double) {}       // placeholder until its own issue lands
void MainSurvival::_on_slider_sfx_changed(double) {}       // placeholder until its own issue lands
void MainSurvival::_on_btn_craft_pressed() {}              // placeholder until its own issue lands
void MainSurvival::_on_btn_bag_pressed() {}                // placeholder until its own issue lands
void MainSurvival::_on_btn_map_pressed() {}                // placeholder until its own issue lands
void MainSurvival::_on_btn_codex_pressed() {}              // placeholder until its own issue lands
void MainSurvival::_on_btn_pause_pressed() {}              // placeholder until its own issue lands
void MainSurvival::_on_btn_settings_pressed() {}           // placeholder until its own issue lands
void MainSurvival::_on_btn_close_settings_pressed() {}     // placeholder until its own issue lands
void MainSurvival::_on_btn_howto_pressed() {}              // placeholder until its own issue lands
void MainSurvival::_on_btn_close_howto_pressed() {}        // placeholder until its own issue lands
void MainSurvival::_on_btn_gfx_pressed() {}                // placeholder until its own issue lands
