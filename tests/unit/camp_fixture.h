// A fresh headless game for the camp and action-key tests, with a bare island to stage scenes on.
#pragma once
#include "engine/audio/audio.h"
#include "engine/base/clock.h"
#include "engine/base/game_host.h"
#include "engine/base/rng.h"
#include "engine/base/timers.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "game/core/main_survival.h"
#include "game/creatures/chicken.h"
#include "game/world/harvest_node.h"
#include "game/world/island_terrain.h"
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class CampTest : public ::testing::Test {
public:
    std::unique_ptr<MainSurvival> game;

    void SetUp() override {
        AudioSystem::get().init(true);
        Timers::get().clear();
        Tweens::get().clear();
        Rng::global().seed(1);
        game = std::make_unique<MainSurvival>();
        game->start_fresh_world();
        // Each test stages its own harvest nodes; the island's would stand in the way.
        game->resources_root->free_children();
        // Nor should the recipe papers a fresh world lays beside the camp, the spring and the cave.
        game->_remove_ground_items();
        // Nor Darma's radio and phone, which lie within reach of the camp's fire, shelter and chest.
        game->m4_root->free_children();
        game->sharks.clear();  // they swam in that container too
        // The quest line would add its own toasts when a staged fire lights; it has run its course.
        game->quest_step = 6;
        // The facing is the avatar's; a bare stand-in serves where the avatar is not built.
        if (!game->player_visual) game->player_visual = game->player->make_child<Node3D>("PlayerVisual");
        toasts();
    }

    void TearDown() override {
        game.reset();
        Timers::get().clear();
        Tweens::get().clear();
    }

    // Sends away the island's wildlife and wild chickens, so the dog and the night leave a test alone.
    void clear_creatures() {
        game->animals_root->free_children();
        game->tamed_pet = nullptr;
        for (Chicken3D* c : game->_living_chickens(true)) c->remove_from_world();
        step();  // the removed ones are freed at the frame's end
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; i++) {
            run_fixed_step(*game, FIXED_DELTA);
            run_frame(*game, FIXED_DELTA);
        }
    }
    void wait(double seconds) { step(int(std::lround(seconds * 60.0))); }

    // Stands the player on the ground at (x, z), facing along the flat direction (dx, dz).
    void stand_at(double x, double z, double dx = 0.0, double dz = -1.0) {
        game->player->position = Vector3(float(x), float(game->_ground_height_at(x, z)), float(z));
        game->player->velocity = Vector3(0.0f);
        game->player_visual->rotation.y = float(std::atan2(-dx, -dz));
        // The camera comes along, so that floating texts over the scene are in view.
        const Vector3 p = game->player->position;
        game->camera->look_at_from(p + Vector3(0.0f, 11.5f, 10.2f), p + Vector3(0.0f, 0.9f, 0.0f));
    }

    // A press that is sure to be accepted: the previous one's cooldown has run out.
    void press() {
        game->action_cooldown = 0.0;
        game->_perform_context_action();
    }

    // Every toast text since the last call.
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const auto& t : game->console_toasts) out.push_back(t.text);
        game->console_toasts.clear();
        return out;
    }
    std::vector<std::string> popups() {
        std::vector<std::string> out;
        for (const auto& t : game->console_popups) out.push_back(t.text);
        game->console_popups.clear();
        return out;
    }
    bool toasted(const std::string& text) {
        for (const std::string& t : toasts())
            if (t == text) return true;
        return false;
    }

    int count(const std::string& id) const { return game->inventory.get(id); }

    HarvestNode3D* add_node(const std::string& kind, double x, double z) {
        const Vector3 pos(float(x), float(game->_ground_height_at(x, z)), float(z));
        return IslandTerrain::_spawn_harvest_node(game->resources_root, kind, pos, 1.0f);
    }

    Node3D* building(const std::string& type, double x, double z) {
        return game->_spawn_building_node(type, Vector3(float(x), float(game->_ground_height_at(x, z)), float(z)), 0.0);
    }

    // The first point on the way out east from (0, z) whose ground lies in [lo, hi); the island's
    // shore is gentle there, so such a point exists for the heights the tests need.
    Vector3 find_ground(double lo, double hi, double z = 0.0) {
        for (double x = 30.0; x < 90.0; x += 0.02) {
            const double h = game->_ground_height_at(x, z);
            if (h >= lo && h < hi) return Vector3(float(x), float(h), float(z));
        }
        ADD_FAILURE() << "no ground between " << lo << " and " << hi << " east along z " << z;
        return Vector3(0.0f);
    }
};
