// Which creatures live where and when: a new world's herds, nightfall's tigers, blood-moon skeletons, the cave.
#include "engine/base/rng.h"
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/world/island_terrain.h"
#include <algorithm>
#include <cmath>

namespace {

const Vector3 CAVE_MOUTH_SPAWN{10.0f, 0.0f, -22.0f};
const Vector3 WRECK_SPAWN{-55.0f, 0.0f, -50.0f};

double uniform(double lo, double hi) { return Rng::global().randf_range(lo, hi); }

// A point within +-spread of a centre on x and z, standing lift above the ground.
Vector3 scatter_near(Vector3 centre, double spread, double lift) {
    // Only the centre's x and z are used, which is why the spawn constants can leave y at 0. The
    // two offsets are drawn separately, so the area is a square and a corner lies about 1.4 times
    // spread away.
    const float x = float(centre.x + uniform(-spread, spread));
    const float z = float(centre.z + uniform(-spread, spread));
    return {x, float(IslandTerrain::get_height_at(x, z) + lift), z};
}

}  // namespace

// The common way in for every creature here except the dragon. The hooks capture this, so the
// controller must outlive the animal. with_poison decides only whether a poisoning reaches
// _on_animal_poisoned.
Animal3D* MainSurvival::_add_animal(const std::string& sp, Vector3 pos, bool with_poison) {
    Animal3D* a = animals_root->make_child<Animal3D>();
    a->setup(sp, pos, terrain);
    a->animal_killed = [this](Animal3D* animal, Vector3 at) { _on_animal_killed(animal, at); };
    a->predator_attacked = [this](double dmg, bool is_slam) { _on_predator_attacked(dmg, is_slam); };
    if (with_poison) a->poisoned = [this](double duration, double dps) { _on_animal_poisoned(duration, dps); };
    return a;
}

Animal3D* MainSurvival::_spawn_v2_animal(const std::string& sp, Vector3 pos) { return _add_animal(sp, pos, true); }

// count is the number of attempts, not of animals: a point on low ground is skipped without a
// second draw, so fewer may appear.
void MainSurvival::_spawn_wildlife(int count, const std::string& species) {
    for (int i = 0; i < count; i++) {
        const float x = float(uniform(-48.0, 48.0));
        const float z = float(uniform(-48.0, 48.0));
        const float ground = IslandTerrain::get_height_at(x, z);
        if (ground <= 0.5f) continue;  // low ground: this attempt brings nobody
        std::string sp = species;
        // An empty species is drawn anew for each animal, about 65% deer and 35% boar, so one call
        // can give a mixed herd.
        if (sp.empty()) sp = Rng::global().randf() < 0.65 ? "DEER" : "BOAR";
        _add_animal(sp, {x, ground + 0.3f, z}, false);
    }
}

// Tries twelve random points and takes the first with ground above 0.5. If all fail, it falls back
// on fixed anchors, so callers get a position in every case.
Vector3 MainSurvival::_random_forest_pos() {
    for (int i = 0; i < 12; i++) {
        const float x = float(uniform(-40.0, 45.0));
        const float z = float(uniform(-40.0, 45.0));
        const float ground = IslandTerrain::get_height_at(x, z);
        if (ground > 0.5f) return {x, ground + 0.2f, z};
    }
    const Vector3 anchors[] = {IslandTerrain::CAMP_POS, Vector3(0.0f), Vector3(-20.0f, 0.0f, -10.0f),
                               Vector3(10.0f, 0.0f, 10.0f)};
    // The camp is both the first anchor tried and the answer when every anchor is water, so the
    // result is dry only if one of the anchors is.
    Vector3 at = IslandTerrain::CAMP_POS;
    for (const Vector3& a : anchors) {
        if (!IslandTerrain::is_water(a.x, a.z)) {
            at = a;
            break;
        }
    }
    return {at.x, IslandTerrain::get_height_at(at.x, at.z) + 0.2f, at.z};
}

void MainSurvival::_spawn_v2_wildlife() {
    for (int pack = 0; pack < 2; pack++) {
        const int n = Rng::global().randi_range(2, 3);
        // The den is drawn once per pack, outside the inner loop, so its two or three wolves start
        // together. Drawing it per wolf would scatter them over the forest.
        const Vector3 den = _random_forest_pos();
        for (int i = 0; i < n; i++) _spawn_v2_animal("WOLF", scatter_near(den, 1.5, 0.3));
    }
    for (int i = 0; i < 3; i++) _spawn_v2_animal("FOX", _random_forest_pos());
    for (int i = 0; i < 2; i++) _spawn_v2_animal("SNAKE", _random_forest_pos());
    for (int i = 0; i < 2; i++) _spawn_v2_animal("SNAKE", scatter_near(CAVE_MOUTH_SPAWN, 3.0, 0.3));
    for (int i = 0; i < 4; i++) _spawn_v2_animal("FROG", scatter_near(IslandTerrain::SPRING_POS, 3.0, 0.2));
    _spawn_v2_animal("RAT", scatter_near(CAVE_MOUTH_SPAWN, 3.0, 0.3));
    for (int i = 0; i < 2; i++) _spawn_v2_animal("RAT", scatter_near(WRECK_SPAWN, 3.0, 0.3));
    for (int i = 0; i < 3; i++) _spawn_v2_animal("WASP", _random_forest_pos());
}

int MainSurvival::_tiger_spawn_count(int base) {
    // Integer halving with a floor of one: a base of 5 gives 2, 3 gives 1, and 1 stays 1.
    return _equipped_in("body") == "baju_harimau" ? std::max(1, base / 2) : base;
}

void MainSurvival::_spawn_cave_monsters(int count) {
    if (dragon_dead) return;  // the slain dragon's cave stays quiet for good
    // Counts living cave monsters anywhere under animals_root, not just those inside the room.
    // Children that are not animals cast to null and are passed over.
    int alive = 0;
    for (int i = 0; i < animals_root->child_count(); i++) {
        const Animal3D* a = dynamic_cast<const Animal3D*>(animals_root->child(i));
        if (a && a->is_alive() && Animal3D::is_cave_monster(a->kind())) alive++;
    }
    // up to count newcomers, never past four in the room: three alive and one more comes
    const int missing = std::max(0, std::min(count, 4 - alive));
    for (int i = 0; i < missing; i++) {
        const double r = Rng::global().randf();
        // One roll against rising limits: 45% skeleton, 25% slime, 15% bat and 15% spider. A roll
        // of 0.72 passes the first two limits and gives a bat.
        const char* sp = r < 0.45 ? "SKELETON" : r < 0.7 ? "SLIME" : r < 0.85 ? "BAT" : "SPIDER";
        const float x = float(uniform(-11.0, 11.0));
        const float z = float(uniform(-168.0, -144.0));
        // The height is a fixed 0.6, the same as the dragon's spawn, instead of being read from
        // the terrain as it is for surface animals.
        _add_animal(sp, {x, 0.6f, z}, false);
    }
}

void MainSurvival::_spawn_blood_skeletons() {
    const int n = Rng::global().randi_range(2, 3);
    for (int i = 0; i < n; i++) {
        // An angle and a distance place each one on a ring around the camp, so none rises closer
        // than 8 units to its centre.
        const double angle = uniform(0.0, 2.0 * M_PI);
        const double radius = uniform(8.0, 12.0);
        const float x = float(IslandTerrain::CAMP_POS.x + std::cos(angle) * radius);
        const float z = float(IslandTerrain::CAMP_POS.z + std::sin(angle) * radius);
        _spawn_v2_animal("PIRATE_SKELETON", {x, IslandTerrain::get_height_at(x, z) + 0.3f, z});
    }
    _spawn_toast("Tengkorak bajak laut bangkit menyerang camp!", "#ef4444");
}

// Two separate raids share one chance: first a fox, which needs a living fox, then a tiger, which
// needs none. Both can succeed on the same night and take two chickens.
void MainSurvival::_on_nightfall_predation() {
    const double chance = is_blood_moon ? 0.5 : 0.25;
    auto coops_with_chickens = [this]() {
        std::vector<Node3D*> coops;
        // Leaving out empty coops keeps take_one from bringing a count below zero.
        for (Node3D* c : _buildings_of_type("chicken_coop"))
            if (variant_int(c->get_prop("count")) > 0) coops.push_back(c);
        return coops;
    };
    // The list must not be empty, since the index is drawn from 0 to size - 1; both callers check
    // first. Returns what is left in the chosen coop, not in all coops together.
    auto take_one = [this](std::vector<Node3D*>& coops) {
        Node3D* coop = coops[size_t(Rng::global().randi_range(0, int(coops.size()) - 1))];
        const int left = variant_int(coop->get_prop("count")) - 1;
        coop->set_prop("count", left);
        _sync_all_coop_chickens();
        return left;
    };

    bool fox_lives = false;
    for (int i = 0; i < animals_root->child_count() && !fox_lives; i++) {
        const Animal3D* a = dynamic_cast<const Animal3D*>(animals_root->child(i));
        fox_lives = a && a->is_alive() && a->kind() == Animal3D::Kind::FOX;
    }
    // With no living fox the && stops early, so no random number is used up.
    if (fox_lives && Rng::global().randf() < chance) {
        std::vector<Node3D*> coops = coops_with_chickens();
        if (!coops.empty()) {
            take_one(coops);
            _spawn_toast("Rubah menyelinap memangsa 1 ayam kandang!", "#ef4444");
        }
    }

    if (Rng::global().randf() > chance) return;
    // Collected again because the fox may just have emptied a coop; the earlier list could still
    // hold it.
    std::vector<Node3D*> coops = coops_with_chickens();
    if (coops.empty()) return;
    const int left = take_one(coops);
    _play_sfx(SFX_NIGHT);
    _spawn_toast("Harimau memangsa 1 ayam peliharaan di malam hari! Sisa " + std::to_string(left) + " ekor di kandang.",
                 "#ef4444");
}

void MainSurvival::_on_animal_poisoned(double duration, double dps) {
    const bool already = poison_remaining > 0.0;
    // A new bite replaces the running poison instead of adding to it: with 20 seconds left, a 30
    // second bite gives 30, not 50. The strength is replaced too, and the toast appears only when
    // no poison was running.
    poison_remaining = duration;
    poison_dps = dps;
    poison_popup_timer = 0.0;
    if (!already) _spawn_toast("DIGIGIT ULAR! Racun 30 detik — makan Salep Semanggi untuk penawar!", "#ef4444");
}

// Stage 15: every living creature once, in container order; the dragon takes its own step.
void MainSurvival::_step_wildlife_all(double delta) {
    std::vector<Animal3D*>& list = live_animals_scratch;
    list.clear();
    creature_grid.sync(animals_root);
    // The list is filled before anyone steps, so a change to the grid during a step cannot upset
    // the loop. The pointers must stay valid until the loop ends, because is_alive is called on
    // each one, dead or not.
    for (size_t i = 0; i < creature_grid.size(); i++) list.push_back(creature_grid.at(i));
    const Vector3 p = _player_pos();
    for (Animal3D* a : list) {
        // one that died earlier in this step (a bite cannot kill it, but a trap or the dog may have)
        if (!a->is_alive()) continue;
        // The dragon needs player state that step_wildlife is not given, such as crouching and
        // body armour, so it goes through _step_dragon.
        if (a->kind() == Animal3D::Kind::DRAGON) _step_dragon(a, delta);
        else a->step_wildlife(delta, p, step_is_night, lit_campfire_positions, smell_mult);
    }
}

MainSurvival::NearbyCreatures::NearbyCreatures(const MainSurvival& g, Vector3 at, double r) : depth_(g.nearby_open) {
    // Each list sits behind its own unique_ptr, so when nearby_lists grows, the vectors that
    // earlier objects point to stay where they are.
    if (depth_ == g.nearby_lists.size()) g.nearby_lists.push_back(std::make_unique<std::vector<Animal3D*>>());
    list_ = g.nearby_lists[depth_++].get();
    g.creature_grid.sync(g.animals_root);
    // A hair wider than asked: the callers' exact tests work in world positions, the grid in the
    // container's, and the two may round apart.
    const Vector3 local = g.animals_root ? at - g.animals_root->global_position() : at;
    // The grid must be synced before this call, or it would search old positions. Subtracting the
    // container's position allows for its being moved, but not for rotation or scale.
    g.creature_grid.gather(local, float(r) + 0.01f, *list_);
}

// On refusal it fills err, returns false and adds nothing; on success err is left untouched.
bool MainSurvival::_spawn_from_console(const std::string& sp, double x, double z, std::string& err) {
    const char* known = Animal3D::species_info(sp).id;
    // An unknown species is recognised by the empty id in its info record.
    if (known[0] == '\0') {
        err = "unknown species " + sp;
        return false;
    }
    // _add_animal makes a plain Animal3D, which the cast in _step_dragon would turn down, so a
    // dragon made here would never act.
    if (sp == "DRAGON") {
        err = "the dragon is placed by the story world, not spawned";
        return false;
    }
    const float fx = float(x), fz = float(z);
    if (Animal3D::is_cave_monster(sp)) {
        // Same fixed height and no poison hook, as in _spawn_cave_monsters, but without its limit
        // of four or its dragon_dead check.
        _add_animal(sp, {fx, 0.6f, fz}, false);
    } else {
        const Vector3 at{fx, IslandTerrain::get_height_at(fx, fz) + 0.3f, fz};
        const bool grazer_or_tiger = sp == "DEER" || sp == "BOAR" || sp == "TIGER";
        // Deer, boar and tigers go without the poison hook; other surface species get it, as they
        // do through _spawn_v2_animal.
        _add_animal(sp, at, !grazer_or_tiger);
    }
    return true;
}
