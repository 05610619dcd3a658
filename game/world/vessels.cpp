// Rafts and sailboats at sea: the nearest vessel, the safe radii, the storm warning and the tentacles.
#include "engine/base/timers.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr double TENTACLE_MARGIN = 12.0;  // past the safe radius the tentacles strike
constexpr double TENTACLE_DAMAGE = 15.0;  // armour does not stop it
constexpr double TENTACLE_FX_SECONDS = 2.5;
constexpr double TENTACLE_RISE_SECONDS = 0.35;
// Where a wrecked vessel washes up: the south beach, in water shallow enough to sail off again.
const Vector3 STRANDED_VESSEL_POS{6.0f, 0.08f, 65.0f};
constexpr float STRANDED_PLAYER_X = 6.0f, STRANDED_PLAYER_Z = 63.0f;

// A glowing purple arm rising from the sea, with pale suckers along its inner side and a curled tip.
void build_procedural_tentacle(Node3D* arm) {
    const MaterialPtr flesh =
        MeshFactory3D::get_plain_material("tentacle_flesh", color_hex("#7c3aed"), 0.45f, color_hex("#7c3aed"), 0.8f);
    const MaterialPtr sucker = MeshFactory3D::get_plain_material("tentacle_sucker", color_hex("#f5d0fe"), 0.5f);
    MeshInstance3D* column = arm->make_child<MeshInstance3D>("Column");
    column->mesh = mesh_cylinder(0.08f, 0.28f, 3.5f, 14, 4);
    column->material = flesh;
    for (int k = 0; k < 5; k++) {
        const float h = -1.3f + k * 0.6f;
        const float r = 0.28f - (h + 1.75f) / 3.5f * 0.2f;
        MeshInstance3D* s = arm->make_child<MeshInstance3D>("Sucker");
        s->mesh = mesh_sphere(0.075f, 0.1f, 8, 4);
        s->material = sucker;
        s->position = Vector3(r * 0.92f, h, 0.0f);
    }
    MeshInstance3D* curl = arm->make_child<MeshInstance3D>("Curl");
    curl->mesh = mesh_torus(0.1f, 0.24f, 14, 8);
    curl->material = flesh;
    curl->position = Vector3(-0.12f, 1.82f, 0.0f);
    curl->rotation = Vector3(float(M_PI / 2.0), 0.0f, 0.0f);
}

// Up to three arms around the vessel, rising out of the water, gone after a moment.
Node3D* spawn_tentacle_fx(Node* world, Vector3 at) {
    Node3D* fx = world->make_child<Node3D>("TentacleFX");
    fx->position = at;
    bool use_model = true;
    for (int i = 0; i < 3; i++) {
        const double a = 2.1 * i;
        const Vector3 spot(float(std::cos(a) * 1.6), 1.6f, float(std::sin(a) * 1.6));
        Node3D* arm = nullptr;
        if (use_model) {
            if (std::unique_ptr<Node3D> model = MLoader::load_glb("pirate/Tentacle.glb")) {
                arm = fx->add_child(std::move(model));
                MLoader::play_anim(arm, "Idle");
                arm->rotation.z = float(std::cos(a) * 0.5 + 0.4 * i);
            } else {
                use_model = false;  // the first arm decides for all three
            }
        }
        if (!arm) {
            arm = fx->make_child<Node3D>("Tentacle");
            build_procedural_tentacle(arm);
            arm->rotation.z = float(std::cos(a) * 0.5);
        }
        arm->position = spot;
        arm->rotation.y = float(-a);
    }

    Particles3D* spray = fx->make_child<Particles3D>("Spray");
    spray->amount = 60;
    spray->lifetime = 0.9f;
    spray->one_shot = true;
    spray->emission_box = glm::vec3(1.8f, 0.1f, 1.8f);
    spray->spread_deg = 35.0f;
    spray->initial_velocity_min = 3.0f;
    spray->initial_velocity_max = 6.0f;
    spray->size = 0.28f;
    spray->size_end = 0.1f;
    spray->color_ramp = {glm::vec4(0.9f, 0.97f, 1.0f, 0.9f), glm::vec4(0.7f, 0.9f, 1.0f, 0.0f)};

    // the arms burst up out of the sea, then stand swaying until they sink away
    const uint64_t id = fx->id();
    Tweens::get().start(fx, 0, TENTACLE_RISE_SECONDS, [at](Node* n, double t) {
        static_cast<Node3D*>(n)->position.y = at.y - float((1.0 - t) * 3.2);
    });
    Timers::get().after(TENTACLE_FX_SECONDS, [id] {
        if (Node* n = SceneTree::get().find_by_id(id)) n->queue_free();
    });
    return fx;
}

}  // namespace

Node3D* MainSurvival::_get_nearest_vessel(double max_dist) {
    // rafts first: a sailboat wins only when strictly closer than the nearest raft
    Node3D* raft = _get_nearest_building("raft", max_dist);
    const double reach = raft ? glm::distance(raft->global_position(), _player_pos()) : max_dist;
    Node3D* boat = _get_nearest_building("sailboat", reach);
    return boat ? boat : raft;
}

void MainSurvival::_update_open_sea_danger() {
    if (!active_raft) return;
    const double safe = active_vessel_is_sailboat ? SAFE_SEA_RADIUS_SAIL : SAFE_SEA_RADIUS_RAFT;
    const Vector3 at = active_raft->position;
    const double d = std::hypot(double(at.x), double(at.z));
    if (d <= safe) {
        vessel_warn_done = false;
        return;
    }
    if (!vessel_warn_done) {
        vessel_warn_done = true;
        _play_sfx(SFX_THUNDER);
        screen_shake = 0.3;
        _spawn_toast("LAUT LEPAS BERBAHAYA! Badai + tentakel di depan — PUTAR BALIK!", "#ef4444");
    }
    if (d > safe + TENTACLE_MARGIN) _tentacle_attack();
}

void MainSurvival::_tentacle_attack() {
    Node3D* vessel = active_raft;
    if (!vessel) return;
    vessel_warn_done = false;
    _play_sfx(SFX_THUNDER);
    screen_shake = 0.6;
    hp = std::max(0.0, hp - TENTACLE_DAMAGE);
    _spawn_3d_popup(_player_pos() + Vector3(0.0f, 2.0f, 0.0f), "TENTAKEL! -15 HP", "#ef4444");

    spawn_tentacle_fx(this, vessel->position);

    vessel->set_prop("broken", true);
    active_raft = nullptr;
    active_vessel_is_sailboat = false;
    if (raft_splash_fx) raft_splash_fx->emitting = false;
    vessel->position = STRANDED_VESSEL_POS;
    _place_player(Vector3(STRANDED_PLAYER_X, float(_ground_height_at(STRANDED_PLAYER_X, STRANDED_PLAYER_Z) + 1.0),
                          STRANDED_PLAYER_Z));
    _spawn_toast("Tentakel menyerang! Kapal rusak & terdampar di pantai — perbaiki (3 Kayu + 1 Tali/Kain).", "#ef4444");
}
