// The fixed-rate update: 60 steps a second, its twenty-six stages in a fixed order.
#include "engine/base/clock.h"
#include "engine/physics/physics.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cmath>
#include "game/world/island_terrain.h"

bool MainSurvival::is_night_time(double t) { return t >= 20.4 || t < 6.0; }

void MainSurvival::fixed_update(double delta) {
    if (state != PLAYING) return;

    // cloud drift: the clouds drift even through a hit-stop
    if (clouds_root) clouds_root->rotation.y += float(0.004 * delta);

    // hit-stop: it freezes everything else for its length
    if (hitstop_timer > 0.0) {
        hitstop_timer -= delta;
        return;
    }

    // camera orbit input, the action cooldown and the arm swing
    _update_camera_orbit(delta);
    action_cooldown = std::max(0.0, action_cooldown - delta);
    if (swing_timer > 0.0) {
        swing_timer -= delta;
        if (right_arm) right_arm->rotation.x = float(std::sin((1.0 - swing_timer / 0.24) * M_PI) * 1.75);
    } else if (right_arm) {
        right_arm->rotation.x = 0.0f;
    }

    // the fishing bar, arrows, the player or vessel, the water ripple, per-building work
    if (is_fishing) _update_fishing_bar(delta);
    _update_arrows(delta);
    _update_player_movement(delta);
    _update_water_ripple();
    _update_buildings_step(delta);

    // the lighthouse lamp turns from stage 2
    if (lighthouse_site && lighthouse_stage >= 2) {
        if (Node3D* head = dynamic_cast<Node3D*>(lighthouse_site->find_child("LighthouseHead")))
            head->rotation.y += float(1.4 * delta);
    }

    // the night and cave tests, taken from the time before this step's clock advance
    step_is_night = is_night_time(time_of_day);
    step_in_cave = _player_pos().z < IslandTerrain::CAVE_Z;
    const double ms = engine_clock::ticks_msec();

    // the merchant boat shows by day and bobs
    if (terrain && terrain->merchant_boat) {
        terrain->merchant_boat->visible = !step_is_night;
        terrain->merchant_boat->position.y = float(0.15 + std::sin(ms * 0.003) * 0.06);
    }

    // the lit campfires and the smell of the player's hygiene
    _collect_campfire_positions(lit_campfire_positions);
    smell_mult = higienitas < 25.0 ? 2.2 : (higienitas < 50.0 ? 1.6 : 1.0);

    // creature steps: wildlife and the dragon, the dog and chickens, sharks
    _step_wildlife_all(delta);
    _step_critters(delta);
    _step_sharks(delta);

    // the rescue ship bobs
    if (rescue_ship) rescue_ship->position.y = float(0.1 + std::sin(ms * 0.001) * 0.12);

    // camera follow, rain and fireflies, weather, then the clock and vitals (which may end the game)
    _update_camera_follow(delta);
    _update_weather_emitters();
    _update_weather(delta);
    _update_day_night_and_vitals(delta, step_is_night, step_in_cave);

    // quests, prompt and target lock, HUD and redraws still run in the step that ends the game
    _update_quest_progression();
    _update_context_prompt_and_target_lock();
    _update_hud();
    _request_redraws();
}

// The ripple ring marks fishing, riding and wading.
void MainSurvival::_update_water_ripple() {
    if (!water_ripple_ring) return;
    const Vector3 p = _player_pos();
    const bool shown = is_fishing || active_raft != nullptr || _is_water_at(p.x, p.z);
    water_ripple_ring->visible = shown;
    if (shown) water_ripple_ring->position = Vector3(p.x, 0.06f, p.z);
}

// Rain falls 15 m above the player, fireflies fly 1.4 m above at dry nights.
void MainSurvival::_update_weather_emitters() {
    const Vector3 p = _player_pos();
    if (rain_particles_3d) {
        rain_particles_3d->position = p + Vector3(0.0f, 15.0f, 0.0f);
        rain_particles_3d->emitting = is_raining && high_gfx && !step_in_cave;
    }
    if (firefly_fx) {
        firefly_fx->position = p + Vector3(0.0f, 1.4f, 0.0f);
        firefly_fx->emitting = step_is_night && !is_raining && !step_in_cave && high_gfx;
    }
}

// Redraws: the minimap, flash and stick every step; the world map only while it is open.
void MainSurvival::_request_redraws() {
    for (NodeAtPath<DrawSurface>* at : {&hud_at.minimap, &hud_at.flash, &hud_at.stick})
        if (DrawSurface* d = at->from(this)) d->queue_redraw();
    if (Node* map_panel = hud_at.map_panel.from(this); map_panel && map_panel->visible)
        if (DrawSurface* d = hud_at.map_canvas.from(this)) d->queue_redraw();
}
