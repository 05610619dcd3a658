// Walking, sprinting, crouching, wading and riding a vessel, and the camera that orbits and follows.
#include "engine/base/rng.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"
#include "game/world/world_box.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double WALK_SPEED = 5.6, SPRINT_SPEED = 9.2;
constexpr double RAFT_SPEED = 8.8, SAILBOAT_SPEED = 13.5;
constexpr double SPRINT_MIN_STAMINA = 5.0;  // strictly more is needed to start or keep a sprint
constexpr double SPRINT_DRAIN = 22.0, STAMINA_REGEN = 14.0;
constexpr double CROUCH_FACTOR = 0.5, WADING_FACTOR = 0.58;
constexpr double GRAVITY = 25.0;
constexpr double VESSEL_MAX_GROUND = 0.35;  // a vessel floats only where the ground lies below this
constexpr double PAD_ZOOM_SPEED = 12.0;  // metres per second at full tilt
constexpr double CAMERA_ORBIT_SPEED = 1.8;  // radians a second at full deflection
constexpr double CAMERA_SMOOTHING = 8.5;
constexpr double SHAKE_DECAY = 2.2;
constexpr float OCCLUDER_CLEAR_RADIUS = 1.4f;  // metres kept clear round the line from the camera to the player
constexpr float WORLD_MIN_X = -82.0f, WORLD_MAX_X = 128.0f, WORLD_MIN_Z = -82.0f, WORLD_MAX_Z = 82.0f;

}  // namespace

// Rotating a flat (x, z) vector by theta about the vertical axis.
static glm::vec2 rotate_flat(glm::vec2 v, double theta) {
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    return glm::vec2(v.x * c + v.y * s, -v.x * s + v.y * c);
}

// The yaw that faces a flat direction; yaw 0 faces -z.
static double facing_yaw(glm::vec2 dir) { return std::atan2(-dir.x, -dir.y); }

// Moves angle a toward b by the fraction w along the shorter arc.
static double turn_toward(double a, double b, double w) {
    const double diff = std::remainder(b - a, 2.0 * M_PI);
    return a + diff * std::clamp(w, 0.0, 1.0);
}

static void clamp_to_world_bounds(Vector3& p) {
    p.x = std::clamp(p.x, WORLD_MIN_X, WORLD_MAX_X);
    p.z = std::clamp(p.z, WORLD_MIN_Z, WORLD_MAX_Z);
}

// Stage 3: the orbit keys turn the camera about the player.
void MainSurvival::_update_camera_orbit(double delta) {
    const double axis = Input::get().get_axis("cam_left", "cam_right");
    if (std::fabs(axis) > 0.01) cam_yaw += axis * CAMERA_ORBIT_SPEED * delta;
    // The pad's right stick zooms with its y (the wheel's notches go through the input handler).
    const double zoom = Input::get().get_axis("zoom_in", "zoom_out");
    if (std::fabs(zoom) > 0.01) cam_dist = std::clamp(cam_dist + zoom * PAD_ZOOM_SPEED * delta, 6.5, 22.0);
}

// The move input in world space: keys and stick together, at most length 1, "up" leading away
// from the camera.
glm::vec2 MainSurvival::_movement_input() const {
    const Input& in = Input::get();
    glm::vec2 raw(in.get_axis("move_left", "move_right") + touch_vec.x,
                  in.get_axis("move_up", "move_down") + touch_vec.y);
    if (glm::length(raw) > 1.0f) raw = glm::normalize(raw);
    return rotate_flat(raw, cam_yaw);
}

double MainSurvival::_walk_speed(bool sprinting, bool crouching, bool in_water) const {
    double speed = (sprinting ? SPRINT_SPEED : WALK_SPEED) * _get_speed_multiplier();
    if (crouching) speed *= CROUCH_FACTOR;
    if (in_water) speed *= WADING_FACTOR;
    return speed;
}

// Stage 7.
void MainSurvival::_update_player_movement(double delta) {
    const glm::vec2 move_v = _movement_input();
    const float move_len = glm::length(move_v);
    if (active_raft) {
        _update_vessel_movement(delta, move_v);
        return;
    }

    if (raft_splash_fx) raft_splash_fx->emitting = false;
    is_crouching = Input::get().is_action_pressed("crouch") || crouch_toggle;
    const bool sprinting =
        Input::get().is_action_pressed("sprint") && stamina > SPRINT_MIN_STAMINA && move_len > 0.1f && !is_crouching;
    const Vector3 at = player->position;
    const bool in_water = _is_water_at(at.x, at.z);
    const double speed = _walk_speed(sprinting, is_crouching, in_water);
    if (player_visual) player_visual->scale = is_crouching ? Vector3(1.0f, 0.78f, 1.0f) : Vector3(1.0f);

    if (sprint_dust_fx) {
        sprint_dust_fx->position = at + Vector3(0.0f, 0.1f, 0.0f);
        sprint_dust_fx->emitting = sprinting && !in_water;
    }

    // The bonus pool from a good night's sleep pays for sprinting before stamina does.
    if (sprinting) {
        double drain = SPRINT_DRAIN * delta;
        const double from_pool = std::min(stamina_bonus_pool, drain);
        stamina_bonus_pool -= from_pool;
        drain -= from_pool;
        stamina = std::max(0.0, stamina - drain);
    } else {
        stamina = std::min(100.0, stamina + STAMINA_REGEN * stamina_regen_mult * delta);
    }

    player->velocity.x = move_v.x * float(speed);
    player->velocity.z = move_v.y * float(speed);
    _animate_walk(delta, move_v, speed);

    if (player->is_on_floor()) player->velocity.y = 0.0f;
    else player->velocity.y -= float(GRAVITY * delta);
    const Vector3 before = player->position;
    player->move_and_slide(float(delta));
    world_box::keep_on_ground(*player, before);

    // The cave room's own walls hold the player; only the surface has bounds.
    if (player->position.z > IslandTerrain::CAVE_Z)
        clamp_to_world_bounds(player->position);  // the surface world's bounds
}

// A vessel floats only over water: steered at the shore it stops and turns in place.
void MainSurvival::_update_vessel_movement(double delta, glm::vec2 move_v) {
    const double speed = active_vessel_is_sailboat ? SAILBOAT_SPEED : RAFT_SPEED;
    if (sprint_dust_fx) sprint_dust_fx->emitting = false;
    if (glm::length(move_v) > 0.05f) {
        Vector3 next = active_raft->position;
        next.x += move_v.x * float(speed * delta);
        next.z += move_v.y * float(speed * delta);
        if (_ground_height_at(next.x, next.z) < VESSEL_MAX_GROUND) {
            clamp_to_world_bounds(next);
            active_raft->position = next;
        }
        active_raft->rotation.y = float(turn_toward(active_raft->rotation.y, facing_yaw(move_v), 8.0 * delta));
        if (player_visual) player_visual->rotation.y = active_raft->rotation.y;
        if (raft_splash_fx) {
            raft_splash_fx->position = active_raft->position;
            raft_splash_fx->emitting = true;
        }
    } else if (raft_splash_fx) {
        raft_splash_fx->emitting = false;
    }
    player->position = active_raft->position + Vector3(0.0f, 0.25f, 0.0f);
    player->velocity = Vector3(0.0f);
    if (left_leg) left_leg->rotation.x = 0.0f;
    if (right_leg) right_leg->rotation.x = 0.0f;
    _update_open_sea_danger();
}

// Legs and arm swing with the stride; standing still the avatar breathes.
void MainSurvival::_animate_walk(double delta, glm::vec2 move_v, double speed) {
    if (glm::length(move_v) > 0.05f) {
        if (player_visual)
            player_visual->rotation.y = float(turn_toward(player_visual->rotation.y, facing_yaw(move_v), 14.0 * delta));
        walk_cycle += delta * speed * 2.2;
        const float swing = float(std::sin(walk_cycle));
        if (left_leg) left_leg->rotation.x = swing * 0.55f;
        if (right_leg) right_leg->rotation.x = -swing * 0.55f;
        if (left_arm) left_arm->rotation.x = -swing * 0.45f;
        return;
    }
    if (left_leg) left_leg->rotation.x = 0.0f;
    if (right_leg) right_leg->rotation.x = 0.0f;
    if (left_arm) left_arm->rotation.x = 0.0f;
    breath_phase += 2.8 * delta;
    if (torso_mesh) {
        const float breath = 1.0f + float(std::sin(breath_phase)) * 0.035f;
        torso_mesh->scale.x = breath;
        torso_mesh->scale.z = breath;
    }
}

// Stage 19: the camera glides toward its place behind the player, shakes, and looks at the chest.
void MainSurvival::_update_camera_follow(double delta) {
    const Vector3 p = player->position;
    const glm::vec2 flat = rotate_flat(glm::vec2(0.0f, float(cam_dist * 0.92)), cam_yaw);
    const Vector3 target = p + Vector3(flat.x, float(cam_dist * 1.05), flat.y);
    Vector3 eye = camera->position + (target - camera->position) * float(std::min(1.0, CAMERA_SMOOTHING * delta));
    if (screen_shake > 0.0) {
        screen_shake = std::max(0.0, screen_shake - SHAKE_DECAY * delta);
        Rng& rng = Rng::global();
        eye.x += float(rng.randf_range(-screen_shake, screen_shake));
        eye.z += float(rng.randf_range(-screen_shake, screen_shake));
    }
    camera->look_at_from(eye, p + Vector3(0.0f, 0.9f, 0.0f));
    // Trees, roofs and rocks between the camera and the player thin out while they are in the way.
    camera->fade_target = p + Vector3(0.0f, 0.9f, 0.0f);
    camera->fade_radius = OCCLUDER_CLEAR_RADIUS;
}
