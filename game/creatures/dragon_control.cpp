// The controller's side of the dragon: placing it, stepping it, and what its fire and its alarm do.
#include "engine/scene/visual_nodes.h"
#include "game/core/main_survival.h"
#include "game/creatures/dragon.h"
#include <algorithm>

namespace {
const Vector3 DRAGON_SPAWN{0.0f, 0.6f, -163.0f};
}

void MainSurvival::_spawn_dragon() {
    // Once dragon_dead is set, no node is made and the dragon pointer keeps whatever it held.
    if (dragon_dead) return;
    Dragon3D* d = animals_root->make_child<Dragon3D>();
    d->set_name("Dragon");
    d->setup("DRAGON", DRAGON_SPAWN, terrain);
    // The four hooks capture this, so the controller must outlive the dragon node that may call
    // them.
    d->animal_killed = [this](Animal3D* animal, Vector3 at) { _on_animal_killed(animal, at); };
    d->predator_attacked = [this](double dmg, bool is_slam) { _on_predator_attacked(dmg, is_slam); };
    d->dragon_fire_breath = [this](double dmg) { _on_dragon_fire(dmg); };
    d->dragon_alerted = [this] { _on_dragon_alerted(); };
    dragon = d;
}

// Takes the base pointer because _step_wildlife_all walks mixed creatures; a node that is not a
// Dragon3D fails the cast and is left unstepped.
void MainSurvival::_step_dragon(Animal3D* dragon_node, double delta) {
    if (Dragon3D* d = dynamic_cast<Dragon3D*>(dragon_node))
        d->step_dragon(delta, _player_pos(), step_in_cave, higienitas, is_crouching, _equipped_in("body"));
}

void MainSurvival::_on_dragon_fire(double dmg) {
    // Defence is a fraction taken off first, then the scale armour halves the rest: 40 damage at
    // 0.25 defence gives 30, or 15 with baju_sisik worn.
    double reduced = dmg * (1.0 - _get_total_defense());
    if (_equipped_in("body") == "baju_sisik") reduced *= 0.5;
    hp = std::max(0.0, hp - reduced);
    _play_sfx(SFX_HIT);
    screen_shake = 0.5;
    // int() drops the fraction, so 15.9 shows as 15.
    _spawn_3d_popup(_player_pos() + Vector3(0.0f, 2.0f, 0.0f), "API NAGA! -" + std::to_string(int(reduced)) + " HP",
                    "#ef4444");
}

void MainSurvival::_on_dragon_alerted() {
    _play_sfx(SFX_NIGHT);
    _spawn_toast("NAGA MELIHATMU! Lari, jongkok di belakangnya, atau bersiap bertarung!", "#ef4444");
}
