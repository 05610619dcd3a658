// The save file: placeholders until their own issue lands. Both refuse, and say why.
#include "engine/base/log.h"
#include "game/core/main_survival.h"

// placeholder until its own issue lands
bool MainSurvival::save_world(bool) {
    last_save_error = "the save file is not built yet";
    log_line("Save", last_save_error);
    return false;
}

// placeholder until its own issue lands
bool MainSurvival::load_world() {
    last_save_error = "the save file is not built yet";
    log_line("Save", last_save_error);
    return false;
}
