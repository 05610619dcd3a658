// The camp creatures' shared walking: shore look-ahead, turning, leg swing, gravity and leaving the world.
#include "game/creatures/critter_body.h"
#include "engine/base/rng.h"
#include "game/world/island_terrain.h"
#include "game/world/world_box.h"
#include <algorithm>
#include <cmath>

namespace {
// Units per second squared; a step of 0.05 s adds 1.2 to the downward speed.
constexpr double GRAVITY = 24.0;
constexpr double TURN_RATE = 10.0;
}  // namespace

Vector3 Critter3D::flat_dir(Vector3 from, Vector3 to, float* dist) {
    const Vector3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (dist) *dist = len;
    return len > 1e-6f ? d / len : Vector3(0.0f);
}

Vector3 Critter3D::random_dir() {
    const double a = Rng::global().randf_range(0.0, 2.0 * M_PI);
    return Vector3(float(std::sin(a)), 0.0f, float(std::cos(a)));
}

void Critter3D::_turn_toward(Vector3 dir, double rate, double delta) {
    if (!visual || (dir.x == 0.0f && dir.z == 0.0f)) return;
    // The share is capped at 1 for long steps: at a rate of 10, a step of 0.05 s passes 0.5, and
    // one of 0.1 s or longer passes 1.
    visual->rotation.y = turn_.step(dir, visual->rotation.y, std::min(1.0, rate * delta));
}

void Critter3D::_move_along_heading(double delta, double phase_rate, double swing) {
    if (move_dir.x == 0.0f && move_dir.z == 0.0f) return _stand();
    const Vector3 ahead = position + move_dir * float(speed * delta);
    // Tested before the velocity is set, so the same step already walks, turns and swings with the
    // reversed heading, which stays in move_dir afterwards.
    if (IslandTerrain::is_water(ahead.x, ahead.z)) move_dir = -move_dir;
    velocity.x = float(move_dir.x * speed);
    velocity.z = float(move_dir.z * speed);
    _turn_toward(move_dir, TURN_RATE, delta);
    walk_phase += delta * speed * phase_rate;
    const float s = float(std::sin(walk_phase) * swing);
    // Even and odd entries swing against each other, so the order of legs decides the gait.
    for (size_t i = 0; i < legs.size(); i++) legs[i]->rotation.x = (i % 2 == 0) ? s : -s;
}

void Critter3D::_stand() {
    velocity.x = velocity.z = 0.0f;
    for (Node3D* leg : legs) leg->rotation.x = 0.0f;
}

void Critter3D::_fall_and_slide(double delta) {
    if (!is_on_floor()) {
        velocity.y -= float(GRAVITY * delta);
    } else {
        velocity.y = 0.0f;
        if (velocity.x == 0.0f && velocity.z == 0.0f) return;  // standing: nothing to slide
    }
    // Kept because move_and_slide changes position, and the ground check needs the place the step
    // began.
    const Vector3 before = position;
    move_and_slide(float(delta));
    world_box::keep_on_ground(*this, before);
}

// Queuing the node is what turns is_alive() false; pointers to it stay usable until the frame
// ends.
void Critter3D::_leave_world() {
    velocity = Vector3(0.0f);
    hide();
    queue_free();
}
