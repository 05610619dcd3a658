// A game in play for the step benchmarks: one fresh world, kept alive and kept in daylight.
#pragma once
#include "engine/audio/audio.h"
#include "engine/base/data_dir.h"
#include "engine/base/game_host.h"
#include "engine/base/rng.h"
#include "engine/input/input.h"
#include "game/core/main_survival.h"
#include "game/game_factory.h"
#include <filesystem>
#include <memory>
#include <string>

namespace bench_game {

// Morning saves go to a scratch folder, never to the player's.
inline void scratch_data_dir(const char* name) {
    const std::string dir = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::create_directories(dir);
    data_dir::set_override(dir);
}

inline std::unique_ptr<GameHost> new_game() {
    AudioSystem::get().init(true);
    scratch_data_dir("bench_game");
    Rng::global().seed(1);
    Input::get().load_default_map();
    Input::get().release_all();
    std::unique_ptr<GameHost> game = create_game();
    MainSurvival* ms = dynamic_cast<MainSurvival*>(game->root());
    ms->start_fresh_world();
    Input::get().set_handler([raw = game.get()](const InputEvent& e) { raw->input(e); });
    return game;
}

inline MainSurvival* survival(GameHost& game) { return dynamic_cast<MainSurvival*>(game.root()); }

// Millions of steps are weeks of game time: keep the player alive, the hour and the weather where
// the benchmark put them, so every step does the same work.
struct Pin {
    double hour = 10.0;
    bool raining = false;
    void hold(MainSurvival* ms) const {
        ms->hp = ms->hunger = ms->thirst = ms->stamina = 100.0;
        ms->higienitas = ms->suhu = 80.0;
        ms->time_of_day = hour;
        ms->is_raining = raining;
        ms->weather_timer = 50.0;
        ms->hitstop_timer = 0.0;
    }
};

// One step as the console's `step` runs it: the fixed update, then the frame.
inline void step(GameHost& game) {
    run_fixed_step(game, FIXED_DELTA);
    run_frame(game, FIXED_DELTA);
}

// Lets the world settle (spawned creatures land, panels fill) before anything is measured.
inline void settle(GameHost& game, const Pin& pin, int steps = 240) {
    for (int i = 0; i < steps; i++) {
        step(game);
        pin.hold(survival(game));
    }
}

}  // namespace bench_game
