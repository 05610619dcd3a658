// Prompt and target lock, arrows, fishing: placeholders until their own issue lands.
#include "game/core/main_survival.h"

void MainSurvival::_update_context_prompt_and_target_lock() {}  // placeholder until its own issue lands
void MainSurvival::_update_fishing_bar(double) {}               // placeholder until its own issue lands
void MainSurvival::_resolve_fishing_bite() {}             // placeholder until its own issue lands
void MainSurvival::_start_fishing() {}                    // placeholder until its own issue lands
