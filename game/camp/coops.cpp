// Chicken coops: the pet chickens that match their counts, feeding worms, and the morning's eggs.
#include "engine/base/rng.h"
#include "game/core/main_survival.h"
#include "game/creatures/chicken.h"
#include <cstdio>

namespace {
constexpr int COOP_CAPACITY = 3;
}

Node3D* MainSurvival::_get_coop_with_space() {
    for (Node3D* coop : _buildings_of_type("chicken_coop"))
        if (variant_int(coop->get_prop("count")) < COOP_CAPACITY) return coop;
    return nullptr;
}

// Pets are not tied to one coop: this leaves as many in the world as this coop's count.
void MainSurvival::_sync_coop_chickens(Node3D* coop) {
    if (!critters_root) return;
    const int want = variant_int(coop->get_prop("count"));
    std::vector<Chicken3D*> pets = _living_chickens(false);
    while (int(pets.size()) > want) {
        pets.back()->remove_from_world();
        pets.pop_back();
    }
    const Vector3 home = coop->global_position();
    for (int have = int(pets.size()); have < want; have++) {
        const float x = home.x + float(Rng::global().randf_range(-1.0, 1.0));
        const float z = home.z + float(Rng::global().randf_range(-1.0, 1.0));
        _add_chicken(Vector3(x, float(_ground_height_at(x, z)) + 0.2f, z), false);
    }
}

void MainSurvival::_sync_all_coop_chickens() {
    if (!critters_root) return;
    for (Node3D* coop : _buildings_of_type("chicken_coop")) _sync_coop_chickens(coop);
}

void MainSurvival::_interact_chicken_coop(Node3D* coop) {
    const int c = variant_int(coop->get_prop("count"));
    if (inventory.get("cacing") > 0 && c > 0) {
        _remove_item("cacing", 1);
        _add_item("telur", 1);
        _play_sfx(SFX_EAT);
        _spawn_toast("Ayam makan cacing — langsung bertelur! +1 Telur.", "#34d399");
        return;
    }
    if (c <= 0) {
        _spawn_toast("Kandang kosong! Pasang Jebakan Ayam di dekat ayam liar untuk menangkapnya.", "#fef08a");
        return;
    }
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "Kandang Ayam: %d/3 ekor. Bertelur 1 butir tiap pagi; beri cacing [E] untuk +1 telur langsung.", c);
    _spawn_toast(buf, "#fef08a");
}

// Counted from the coops, not from the chickens; the eggs enter even a full bag.
void MainSurvival::_lay_morning_eggs() {
    int eggs = 0;
    for (Node3D* coop : _buildings_of_type("chicken_coop")) eggs += variant_int(coop->get_prop("count"));
    if (eggs <= 0) return;
    _add_item("telur", eggs, true);
    char buf[96];
    std::snprintf(buf, sizeof buf, "Ayam peliharaan bertelur! +%d Telur di tas.", eggs);
    _spawn_toast(buf, "#facc15");
}
