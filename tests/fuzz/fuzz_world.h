// What both fuzz targets share: a quiet headless game in a scratch data folder, stepping, and the
// invariants every reachable state must keep (a violation aborts, so libFuzzer keeps the input).
#pragma once
#include <memory>
#include <string>

class MainSurvival;

namespace fuzz_world {

// What one input must not inherit from the last: pending timers and tweens, the clock (back to 0)
// and the random source (the game's seed 1).
void reset_run_state();
// Silent audio, a data folder of this process's own and reset_run_state(); then a new controller at
// its menu.
std::unique_ptr<MainSurvival> fresh_game();
// Throws the controller away with the timers and tweens that hold it.
void drop_game(std::unique_ptr<MainSurvival>& game);
// One fixed update and one frame each, as the console's `step` runs them.
void step(MainSurvival& game, int frames);
// The data folder fresh_game() set: the save file lives in it.
std::string data_folder();
// Aborts with a line on standard error naming what broke: no NaN or infinity in any node's transform,
// the player's or a body's speed, the camera or a vital; vitals and the clock in range; every count in
// the bag, chest and cook picks at least 1 and every item id known.
void check_invariants(const MainSurvival& game, const char* after);

}  // namespace fuzz_world
