// Fighting: the melee strike, arrows in flight, what a kill gives, and what a creature's attack costs.
#include "engine/base/rng.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/story/v2_story.h"
#include "game/world/mesh_factory.h"
#include <algorithm>
#include <cmath>

namespace {

// Deals damage to creatures by hand and by arrow, pays out for kills and takes health when a
// creature strikes back. A melee strike lands at once on a single target, while an arrow is a
// scene node plus an entry in arrows, which _update_arrows moves and tests until it hits or its
// life runs out. Both kinds of hit go through take_hit or _hit_wild_chicken. _on_animal_killed
// handles the reward separately from the hit, and _on_predator_attacked is the way damage reaches
// the player.
constexpr double MELEE_REACH = 3.8;
constexpr double ARROW_HIT_RADIUS = 1.65;
constexpr double ARROW_CHICKEN_RADIUS = 1.2;
// In seconds, and so also the range: about 28.6 units at speed 26 and 57.2 at 52.
constexpr double ARROW_LIFE = 1.1;

struct Drop {
    const char* id;
    int qty;
};
// A row may name fewer than four drops: the slots left out have a null id, which the payout loop
// skips.
struct KillReward {
    const char* species;  // "" = every species not listed (the grazers)
    Drop drops[4];
    const char* toast;
};

// Given in this order, each through the bag limit.
const KillReward KILL_REWARDS[] = {
    {"SKELETON", {{"tulang", 2}}, "Skeleton hancur! +2 Tulang (bahan panah & kail)."},
    {"SLIME", {{"slime", 2}}, "Slime pecah! +2 Lendir Slime (bahan salep)."},
    {"BAT", {}, "Kelelawar gua diusir!"},
    {"WOLF", {{"raw_meat", 2}, {"lemak", 1}, {"pelt", 1}}, "Serigala dikalahkan! +2 Daging, +1 Lemak & +1 Kulit"},
    {"FOX", {{"raw_meat", 1}, {"pelt", 1}}, "Rubah dikalahkan! +1 Daging & +1 Kulit"},
    {"SNAKE", {{"raw_meat", 1}, {"lemak", 1}}, "Ular dikalahkan! +1 Daging & +1 Lemak"},
    {"SPIDER", {{"slime", 1}}, "Laba-laba gua dihancurkan! +1 Lendir Slime"},
    {"FROG", {{"raw_meat", 1}}, "Katak ditangkap! +1 Daging"},
    {"RAT", {{"raw_meat", 1}}, "Tikus diburu! +1 Daging"},
    {"WASP", {}, "Tawon diusir!"},
    {"PIRATE_SKELETON", {{"tulang", 2}}, "Skeleton bajak laut hancur! +2 Tulang"},
    {"TIGER",
     {{"fang", 1}, {"pelt", 2}, {"raw_meat", 3}, {"lemak", 2}},
     "Harimau Kirau dikalahkan! +1 Taring, +2 Kulit, +3 Daging & +2 Lemak"},
    {"", {{"raw_meat", 2}, {"kulit_rusa", 1}, {"lemak", 1}}, "Berburu berhasil! +2 Daging, +1 Kulit Rusa & +1 Lemak"},
};

// A species without a row gets the last one, so the catch-all must stay at the end of the table.
const KillReward& kill_reward(const std::string& species) {
    for (const KillReward& r : KILL_REWARDS)
        if (species == r.species) return r;
    return KILL_REWARDS[std::size(KILL_REWARDS) - 1];
}

// Cuts off the fraction instead of rounding: 12.9 becomes 12.
std::string whole(double v) { return std::to_string(int(v)); }

}  // namespace

// Returns the first match in the order _creatures_near gives, which need not be the nearest. The
// distance is tested again here against the exact reach, and tame creatures are passed over.
Animal3D* MainSurvival::_first_wildlife_within(Vector3 at, double reach) {
    for (Animal3D* a : _creatures_near(at, reach))
        if (a->is_alive() && !a->is_tamed && glm::distance(a->global_position(), at) < float(reach)) return a;
    return nullptr;
}

// A chicken in reach goes first, and wildlife is then not even looked for. With no target it
// returns false before any sound, shake or pause.
bool MainSurvival::_try_melee_strike() {
    const Vector3 p = _player_pos();
    Node3D* chicken = _first_wild_chicken_within(p, MELEE_REACH);
    Animal3D* target = chicken ? nullptr : _first_wildlife_within(p, MELEE_REACH);
    if (!chicken && !target) return false;

    const double dmg = _get_attack_damage();
    _play_sfx(SFX_HIT);
    screen_shake = 0.16;
    hitstop_timer = 0.035;
    if (chicken) {
        // Read before the hit, so the popup's place does not depend on what the hit does to the
        // chicken.
        const Vector3 at = chicken->global_position();
        _hit_wild_chicken(chicken, dmg, p);
        _spawn_3d_popup(at + Vector3(0.0f, 1.2f, 0.0f), "-" + whole(dmg), "#fb923c");
    } else {
        const Vector3 at = target->global_position();
        target->take_hit(dmg, p);
        _spawn_3d_popup(at + Vector3(0.0f, 1.8f, 0.0f), "-" + whole(dmg), "#fb923c");
    }
    return true;
}

void MainSurvival::_shoot_arrow() {
    _remove_item("arrow", 1);
    _play_sfx(SFX_BOW);
    const Vector3 dir = _player_facing();

    auto* node = make_child<MeshInstance3D>("Arrow");
    node->mesh = mesh_cylinder(0.02f, 0.04f, 1.1f, 6);
    node->material =
        MeshFactory3D::get_plain_material("arrow_shaft", color_hex("#fef08a"), 0.5f, color_hex("#f59e0b"), 2.0f);
    node->position = _player_pos() + Vector3(0.0f, 1.1f, 0.0f) + dir * 0.8f;
    node->rotation = Vector3(float(M_PI / 2.0), float(_player_yaw()), 0.0f);

    const double speed = _equipped_in("weapon") == "busur_emas" ? 52.0 : 26.0;
    Arrow arrow;
    arrow.node = node;
    arrow.velocity = dir * float(speed);
    arrow.life = ARROW_LIFE;
    // Fixed at the shot: changing weapons while the arrow flies does not alter its damage.
    arrow.dmg = _get_attack_damage();
    arrows.push_back(arrow);
}

// Stage 6: last to first, so finished arrows leave the list without disturbing the rest.
void MainSurvival::_update_arrows(double delta) {
    for (int i = int(arrows.size()) - 1; i >= 0; i--) {
        Arrow& arrow = arrows[size_t(i)];
        Node3D* node = arrow.node;
        if (!node) {  // its object went another way (a new world, a clean-up): the arrow goes with it
            arrows.erase(arrows.begin() + i);
            continue;
        }
        // Only the end point of each move is tested. At speed 52 and 60 steps a second those
        // points lie about 0.87 apart, well within the hit radius of 1.65.
        node->position += arrow.velocity * float(delta);
        arrow.life -= delta;
        // An arrow whose life has just run out is still tested below, so it can hit on its last
        // step.
        bool done = arrow.life <= 0.0;
        const Vector3 at = node->global_position();

        if (Animal3D* a = _first_wildlife_within(at, ARROW_HIT_RADIUS)) {
            _play_sfx(SFX_HIT);
            const Vector3 where = a->global_position();
            a->take_hit(arrow.dmg, at);
            _spawn_3d_popup(where + Vector3(0.0f, 1.8f, 0.0f), "-" + whole(arrow.dmg) + " PANAH!", "#facc15");
            done = true;
        }
        // Not an else: a creature and a chicken both within reach of the same point are both hit
        // by one arrow.
        if (Node3D* chicken = _first_wild_chicken_within(at, ARROW_CHICKEN_RADIUS)) {
            _play_sfx(SFX_HIT);
            const Vector3 where = chicken->global_position();
            _hit_wild_chicken(chicken, arrow.dmg, at);
            _spawn_3d_popup(where + Vector3(0.0f, 1.2f, 0.0f), "-" + whole(arrow.dmg) + " PANAH!", "#facc15");
            done = true;
        }
        if (done) {
            if (Node* parent = node->parent()) parent->remove_child(node);  // frees it
            // Comes last because arrow is a reference into this list and must not be used after
            // the erase.
            arrows.erase(arrows.begin() + i);
        }
    }
}

void MainSurvival::_on_animal_killed(Animal3D* animal, Vector3) {
    _play_sfx(SFX_PICKUP);
    monsters_killed++;
    const std::string species = animal->species;

    if (species == "DRAGON") {
        dragon_dead = true;
        dragon = nullptr;
        _grant_title(V2Story::TITLE_DRAGON_SLAYER);  // with its own toast and fanfare
        _play_sfx(SFX_FANFARE);
        _add_item("sisik", 5, true);
        _spawn_toast(
            "NAGA DIKALAHKAN! +5 Sisik Naga (baju & tombak sisik kini bisa dibuat). Gua dalam kini AMAN — "
            "monster gua tidak muncul lagi.",
            "#facc15");
        // Leaves before the table lookup, where the dragon has no row and would also be given the
        // catch-all drops.
        return;
    }

    const KillReward& reward = kill_reward(species);
    for (const Drop& d : reward.drops)
        if (d.id) _add_item(d.id, d.qty);
    std::string toast = reward.toast;
    // Half of the tigers give this extra hide. It is added before the toast is shown, so the text
    // can name it.
    if (species == "TIGER" && Rng::global().randf() < 0.5) {
        _add_item("kulit_harimau", 1);
        toast += " & +1 Kulit Harimau";
    }
    _spawn_toast(toast, "#facc15");
    if (species == "DEER" || species == "BOAR") _spawn_wildlife(1);  // the herd keeps its size
}

void MainSurvival::_on_predator_attacked(double dmg, bool) {
    // The full fraction is taken from health, while the popup shows whole points: 16 damage at a
    // defense of 0.3 costs 11.2 and reads as 11.
    const double taken = dmg * (1.0 - _get_total_defense());
    hp = std::max(0.0, hp - taken);
    _play_sfx(SFX_HIT);
    screen_shake = 0.28;
    _spawn_3d_popup(_player_pos() + Vector3(0.0f, 2.0f, 0.0f), "-" + whole(taken) + " HP", "#ef4444");
}
