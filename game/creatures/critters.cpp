// The controller's side of the dog and the chickens: spawning them, their events, their step and feeding the dog.
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/creatures/dog.h"
#include "game/interaction/context_tables.h"
#include "game/items/item_db.h"
#include "game/world/island_terrain.h"
#include <cstdio>
#include <glm/geometric.hpp>

namespace {

constexpr double FEED_REACH = 2.2;

}  // namespace

void MainSurvival::_spawn_dog() {
    const Vector3 home_xz = IslandTerrain::CAMP_POS + Vector3(1.5f, 0.0f, 2.5f);
    const Vector3 home(home_xz.x, float(_ground_height_at(home_xz.x, home_xz.z)), home_xz.z);
    dog = critters_root->make_child<Dog3D>();
    dog->setup(home, terrain, home, day_count);
    dog_last_fed_day = day_count;
    dog->dog_barked = [this](Vector3 at) { _on_dog_barked(at); };
    dog->dog_found_item = [this](const std::string& id) { _on_dog_found(id); };
}

void MainSurvival::_on_dog_barked(Vector3 at) {
    _play_sfx(SFX_NIGHT);
    _spawn_3d_popup(at + Vector3(0.0f, 1.6f, 0.0f), "!", "#ef4444");
    _spawn_toast("Anjing menggonggong! Ada monster dalam radius 12 m!", "#ef4444");
}

void MainSurvival::_on_dog_found(const std::string& item_id) {
    _add_item(item_id, 1);
    _play_sfx(SFX_PICKUP);
    char buf[160];
    std::snprintf(buf, sizeof buf, "Anjing mencium bau dan menemukan +1 %s!", ItemDB::name_of(item_id).c_str());
    _spawn_toast(buf, "#34d399");
}

Chicken3D* MainSurvival::_add_chicken(Vector3 pos, bool wild) {
    Chicken3D* c = critters_root->make_child<Chicken3D>();
    c->setup(pos, terrain, wild);
    c->chicken_killed = [this](Chicken3D* chicken, Vector3 at) { _on_chicken_killed(chicken, at); };
    return c;
}

Chicken3D* MainSurvival::_spawn_chicken_at(Vector3 pos) { return _add_chicken(pos, true); }

void MainSurvival::_spawn_wild_chickens(int count) {
    for (int i = 0; i < count; i++) _spawn_chicken_at(_random_forest_pos());
}

// Whoever killed it (the player or the dog), the meat is the player's and the flock keeps its size.
void MainSurvival::_on_chicken_killed(Chicken3D*, Vector3) {
    _play_sfx(SFX_PICKUP);
    _add_item("daging_ayam", 1);
    _spawn_toast("Ayam liar diburu! +1 Daging Ayam (bisa dimasak — resep M3).", "#facc15");
    _spawn_chicken_at(_random_forest_pos());
}

std::vector<Chicken3D*> MainSurvival::_living_chickens(bool wild) const {
    std::vector<Chicken3D*> found;
    if (!critters_root) return found;
    for (int i = 0; i < critters_root->child_count(); i++) {
        Chicken3D* c = dynamic_cast<Chicken3D*>(critters_root->child(i));
        if (c && c->is_alive() && c->wild == wild) found.push_back(c);
    }
    return found;
}

// Stage 16: the dog and every chicken once, in container order. Those made during the step (a
// chicken that replaces one the dog killed) wait for the next one.
void MainSurvival::_step_critters(double delta) {
    std::vector<Animal3D*>& monsters = live_animals_scratch;
    std::vector<Chicken3D*>& chickens = live_chickens_scratch;
    chickens.clear();
    const int n = critters_root->child_count();
    for (int i = 0; i < n; i++)
        if (Chicken3D* c = dynamic_cast<Chicken3D*>(critters_root->child(i)); c && c->is_alive()) chickens.push_back(c);

    const Vector3 p = _player_pos();
    for (int i = 0; i < n; i++) {
        Node* child = critters_root->child(i);
        if (Dog3D* d = dynamic_cast<Dog3D*>(child)) {
            // The living creatures near the dog or where it may jump to, in container order (the dog
            // measures the creatures' positions against its own as they stand).
            creature_grid.sync(animals_root);
            creature_grid.gather(
                {{d->position, Dog3D::NOTICE_RANGE + 0.01f}, {Dog3D::heel_jump(p), Dog3D::NOTICE_RANGE + 0.01f}},
                monsters);
            std::erase_if(monsters, [](const Animal3D* a) { return !a->is_alive(); });
            d->step_dog(delta, p, day_count, monsters, chickens);
        } else if (Chicken3D* c = dynamic_cast<Chicken3D*>(child); c && c->is_alive()) c->step_chicken(delta, p);
    }
}

// Branch 27 of the action key: within reach, the dog eats the first of its foods the bag holds.
bool MainSurvival::_try_feed_dog() {
    if (!dog || glm::distance(dog->global_position(), _player_pos()) >= float(FEED_REACH)) return false;
    for (std::string_view meat : ContextTables::DOG_MEATS) {
        const std::string id(meat);
        if (inventory.get(id) < 1) continue;
        _remove_item(id, 1);
        dog->feed_today(day_count);
        dog_last_fed_day = day_count;
        _play_sfx(SFX_EAT);
        char buf[160];
        std::snprintf(buf, sizeof buf, "Anjing makan %s — senang! Dia ikut berburu lagi.", ItemDB::name_of(id).c_str());
        _spawn_toast(buf, "#34d399");
        return true;
    }
    char buf[200];
    std::snprintf(buf, sizeof buf, "Anjing %s. Terakhir makan hari ke-%d. Butuh 1 daging/ikan.",
                  dog->mode == "follow" ? "mengikutimu" : "pulang ke camp (lapar — beri daging/ikan)",
                  dog_last_fed_day);
    _spawn_toast(buf, "#fef08a");
    return true;
}

Node3D* MainSurvival::_first_wild_chicken_within(Vector3 at, double reach) {
    if (!critters_root) return nullptr;
    for (int i = 0; i < critters_root->child_count(); i++) {
        Chicken3D* c = dynamic_cast<Chicken3D*>(critters_root->child(i));
        if (c && c->wild && c->is_alive() && glm::distance(c->global_position(), at) < float(reach)) return c;
    }
    return nullptr;
}

void MainSurvival::_hit_wild_chicken(Node3D* chicken, double dmg, Vector3 from_pos) {
    if (Chicken3D* c = dynamic_cast<Chicken3D*>(chicken)) c->take_hit(dmg, from_pos);
}
