// Sea life: the model loaded at its given size and its circle, followed every rendered frame in any state.
#include "game/creatures/sea_life.h"
#include "engine/base/log.h"
#include "game/world/mloader.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

namespace {

// Carries a piece of sea scenery round its circle. setup places it, loads its model and installs
// the frame callback last, so a creature whose model failed to load stays hidden and gets no
// callback from here. swim advances the angle, takes the new point from ring_point and turns the
// body toward the way it just moved.
Vector3 ring_point(Vector3 center, double radius, double angle) {
    return Vector3(center.x + float(std::cos(angle) * radius), float(SeaLife3D::SURFACE_Y),
                   center.z + float(std::sin(angle) * radius));
}

}  // namespace

void SeaLife3D::setup(Vector3 center, double radius, double start_angle, const std::string& model_path,
                      float model_scale, double speed) {
    patrol_center = center;
    patrol_radius = radius;
    angle = start_angle;
    swim_speed = speed;
    position = ring_point(center, radius, angle);

    std::unique_ptr<Node3D> loaded = MLoader::load_glb(model_path);
    if (!loaded) {
        char where[96];
        std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", center.x, center.y, center.z);
        log_line("SeaLife3D", "SeaLife3D: gagal load " + model_path + " di " + where);
        visible = false;
        return;
    }
    loaded->scale = Vector3(model_scale);
    model = add_child(std::move(loaded));
    MLoader::play_anim(model, "Swim");
    on_frame = [this](double delta) { swim(delta); };
}

void SeaLife3D::swim(double delta) {
    if (!model) return;
    swim_phase += delta * 6.0;
    angle += (swim_speed / patrol_radius) * delta;
    const Vector3 target = ring_point(patrol_center, patrol_radius, angle);
    const Vector3 move = target - position;
    // The angle grows even when the move is too short to take, so the gap builds up: at speed 1
    // and 60 frames a second the body moves about every fourth frame.
    if (glm::length(move) > 0.05f) {
        position = target;
        const double want = std::atan2(-move.x, -move.z);
        // Takes the shorter way round: from yaw -3 to 3 the turn is about -0.28, not 6.
        const double diff = std::remainder(want - rotation.y, 2.0 * M_PI);
        rotation.y += float(diff * std::clamp(4.0 * delta, 0.0, 1.0));
    }
    model->rotation.z = float(std::sin(swim_phase) * 0.08);
}
