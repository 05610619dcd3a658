// The controller's sea creatures: the two sharks and the circling scenery, the shark step and the bite.
#include "engine/physics/physics.h"
#include "game/core/main_survival.h"
#include "game/creatures/sea_life.h"
#include "game/creatures/shark.h"
#include <algorithm>
#include <cstdio>

namespace {

// Sets out the sharks and the sea scenery from fixed tables and turns a shark's bite into lost
// health and a shove. Both spawners hang their creatures under m4_root, but just the sharks go
// into a list, because _step_sharks has to drive them while the scenery moves itself through its
// own frame callback. A bite travels from step_shark through the callback set at spawning into
// _on_shark_attacked, all within the same call.
struct SharkPlace {
    float x, z, radius, start_angle;
};
const SharkPlace SHARKS[] = {
    {75.0f, 25.0f, 10.0f, 0.0f},
    {-70.0f, 40.0f, 10.0f, 2.0f},
};

struct SeaLifePlace {
    float x, z, radius, start_angle;
    const char* model;
    float scale, speed;
};
const SeaLifePlace SEA_LIFE[] = {
    {120.0f, -40.0f, 20.0f, 0.0f, "animatedfish/Whale.glb", 0.263f, 1.5f},
    {85.0f, -30.0f, 15.0f, 0.0f, "animatedfish/Manta.glb", 0.238f, 2.0f},
    {-80.0f, -50.0f, 15.0f, 2.0f, "animatedfish/Manta.glb", 0.238f, 2.0f},
    {80.0f, 45.0f, 12.0f, 0.0f, "animatedfish/Dolphin.glb", 0.217f, 3.0f},
    {-78.0f, -22.0f, 12.0f, 2.0f, "animatedfish/Dolphin.glb", 0.217f, 3.0f},
    // two small schools by the beaches, three kinds of fish each
    {64.0f, 34.0f, 4.0f, 0.0f, "animatedfish/Fish1.glb", 0.125f, 1.0f},
    {64.0f, 34.0f, 4.0f, 2.1f, "animatedfish/Fish2.glb", 0.2f, 1.0f},
    {64.0f, 34.0f, 4.0f, 4.2f, "animatedfish/Fish3.glb", 0.255f, 1.0f},
    {14.0f, 64.0f, 4.0f, 0.0f, "animatedfish/Fish1.glb", 0.125f, 1.0f},
    {14.0f, 64.0f, 4.0f, 2.1f, "animatedfish/Fish2.glb", 0.2f, 1.0f},
    {14.0f, 64.0f, 4.0f, 4.2f, "animatedfish/Fish3.glb", 0.255f, 1.0f},
};

}  // namespace

void MainSurvival::_spawn_sharks() {
    if (!m4_root) return;
    for (const SharkPlace& s : SHARKS) {
        Shark3D* shark = m4_root->make_child<Shark3D>();
        // The tables give no height: setup puts the shark on its ring at SWIM_Y, so this zero does
        // not affect where it swims.
        shark->setup(Vector3(s.x, 0.0f, s.z), s.radius, s.start_angle);
        // The callback holds a bare this, so the controller must outlive any step of the shark.
        shark->shark_attacked = [this](double dmg, Vector3 push_dir) { _on_shark_attacked(dmg, push_dir); };
        sharks.push_back(shark);
    }
}

void MainSurvival::_spawn_sea_life() {
    if (!m4_root) return;
    for (const SeaLifePlace& s : SEA_LIFE) {
        SeaLife3D* life = m4_root->make_child<SeaLife3D>();
        life->setup(Vector3(s.x, 0.0f, s.z), s.radius, s.start_angle, s.model, s.scale, s.speed);
    }
}

// 17: each shark sees where the player is now, after any earlier shark's shove.
void MainSurvival::_step_sharks(double delta) {
    for (Shark3D* shark : sharks) {
        if (!shark) continue;  // freed with its container
        const Vector3 p = _player_pos();
        shark->step_shark(delta, p, _is_water_at(p.x, p.z));
    }
}

void MainSurvival::_on_shark_attacked(double dmg, Vector3 push_dir) {
    // Defense is a fraction of the damage: at 0.25 a bite of 12 costs 9 health.
    const double reduced = dmg * (1.0 - _get_total_defense());
    hp = std::max(0.0, hp - reduced);
    if (player) {
        // The push is flat and of unit length, so the player is set 3.5 units away at once,
        // without a slide through physics.
        player->position += push_dir * 3.5f;
        player->position.y = std::max(player->position.y, 0.5f);
    }
    _play_sfx(SFX_HIT);
    screen_shake = 0.4;
    // Cut to a whole number for the texts only: 8.4 health lost is shown as 8.
    const int shown = int(reduced);
    char buf[160];
    std::snprintf(buf, sizeof buf, "HIU! -%d HP", shown);
    _spawn_3d_popup(_player_pos() + Vector3(0.0f, 2.0f, 0.0f), buf, "#ef4444");
    std::snprintf(buf, sizeof buf, "HIU MENYERANG! Kamu didorong kembali ke pantai (-%d HP). Jangan berenang jauh!",
                  shown);
    _spawn_toast(buf, "#ef4444");
}
