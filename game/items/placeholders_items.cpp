// Operations of the recipe book and the shelter that the bag and crafting call, until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_use_recipe_paper(const std::string&) {}  // placeholder until its own issue lands
void MainSurvival::_apply_shelter_upgrade(int) {}            // placeholder until its own issue lands
