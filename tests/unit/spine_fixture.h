// A fresh controller with silent audio, a private data folder and the game's seed, stepped like the runner.
#pragma once
#include "engine/audio/audio.h"
#include "engine/base/data_dir.h"
#include "engine/base/game_host.h"
#include "engine/base/rng.h"
#include "engine/base/timers.h"
#include "game/core/main_survival.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

class SpineTest : public ::testing::Test {
protected:
    std::unique_ptr<MainSurvival> game;
    std::string data_folder;

    void SetUp() override {
        AudioSystem::get().init(true);
        data_folder = (std::filesystem::temp_directory_path() /
                       ("spine_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                          .string();
        std::filesystem::remove_all(data_folder);
        std::filesystem::create_directories(data_folder);
        data_dir::set_override(data_folder);
        Rng::global().seed(1);
        game = std::make_unique<MainSurvival>();
        AudioSystem::get().take_played();
    }

    void TearDown() override {
        game.reset();
        Timers::get().clear();
        Tweens::get().clear();
        std::filesystem::remove_all(data_folder);
    }

    // One fixed update and one frame each, as `step N` runs them.
    void step(int n = 1) {
        for (int i = 0; i < n; i++) {
            run_fixed_step(*game, FIXED_DELTA);
            run_frame(*game, FIXED_DELTA);
        }
    }

    // The vitals stage alone for `seconds`, with the night and cave tests given.
    void vitals(double seconds, bool is_night, bool in_cave) {
        for (int i = 0; i < int(seconds * 60.0 + 0.5); i++)
            game->_update_day_night_and_vitals(FIXED_DELTA, is_night, in_cave);
    }
};
