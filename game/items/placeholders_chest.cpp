// The camp chest and the merchant: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_populate_merchant_ui() {}  // placeholder until its own issue lands
void MainSurvival::_quick_stack_to_chest() {}  // placeholder until its own issue lands
void MainSurvival::_refresh_chest_ui() {}                               // placeholder until its own issue lands
void MainSurvival::_interact_preserver(Node3D*, const std::string&) {}  // placeholder until its own issue lands
