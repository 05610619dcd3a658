// Harvest nodes: hit points, drops per hit, the emptying hit, shaking, falling and regrowth.
#include "game/world/harvest_node.h"
#include "engine/base/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/items/item_db.h"
#include <cmath>

namespace {

// Runs a harvestable object from full health to empty and back. A table row per kind supplies hit
// points, collider size, chip colour and whether it topples; setup must run first to apply it and
// create the child nodes. harvest_hit then lowers the hit points, returns the drops and starts
// timers, which _process counts down while it moves the visual and finally restores the node. The
// frame callback is attached only while a timer or regrowth is running: each accepted hit attaches
// it and _process detaches it.
const HarvestNode3D::KindInfo KINDS[] = {
    {"TREE", 45.0, 0.48f, 3.5f, 1.75f, "#92400e", true},        {"PALM", 30.0, 0.5f, 3.0f, 1.5f, "#22c55e", true},
    {"ROCK", 55.0, 0.9f, 1.4f, 0.7f, "#94a3b8", false},         {"IRON_ROCK", 75.0, 0.9f, 1.4f, 0.7f, "#f59e0b", false},
    {"CRYSTAL_ROCK", 75.0, 0.9f, 1.4f, 0.7f, "#38bdf8", false}, {"BUSH", 15.0, 0.65f, 1.0f, 0.5f, "#22c55e", false},
};

// An entry of the emptying hit replaces the per-hit one of the same id.
void set_drop(HarvestDrops& drops, const std::string& id, int n) {
    // Overwriting in place keeps one entry per id, which drop_count relies on because it stops at
    // the first match.
    for (auto& d : drops)
        if (d.first == id) {
            d.second = n;
            return;
        }
    drops.emplace_back(id, n);
}

}  // namespace

int drop_count(const HarvestDrops& drops, const std::string& id) {
    for (const auto& d : drops)
        if (d.first == id) return d.second;
    return 0;
}

const HarvestNode3D::KindInfo& HarvestNode3D::kind_info(const std::string& k) {
    for (const KindInfo& info : KINDS)
        if (k == info.kind) return info;
    // Unknown kinds are treated as the last row, BUSH. The index is fixed, so inserting or
    // reordering rows would change this fallback.
    return KINDS[5];
}

HarvestNode3D::HarvestNode3D() : Node3D("HarvestNode3D") {}

void HarvestNode3D::_wake() {
    // An attached callback is left alone, so repeated hits do not replace it. It captures this and
    // is valid only while the node lives.
    if (!on_frame) on_frame = [this](double delta) { _process(delta); };
}

// Each call creates new child nodes, so it is meant to run once per node; regrowth resets the
// state in _process instead.
void HarvestNode3D::setup(const std::string& p_kind, Vector3 pos, float scale_f) {
    kind = p_kind;
    const KindInfo& info = kind_info(kind);
    position = pos;
    rotation.y = float(Rng::global().randf_range(0.0, 2.0 * M_PI));
    scale = Vector3(scale_f);
    max_hp = info.max_hp;
    hp = max_hp;
    is_depleted = false;
    respawn_timer = shake_timer = fall_timer = 0.0;
    _build_collider(info, scale_f);
    visual = make_child<Node3D>("Visual");
    _build_visual();
    _build_particles(info);
}

void HarvestNode3D::_build_collider(const KindInfo& info, float scale_f) {
    // Colliders ignore node scale, so the scale goes into the shape itself.
    collider = make_child<CollisionShape3D>("Collider", CollisionShape3D::Shape::Cylinder);
    // A tree at scale 1.5 gets a radius of 0.48 * 1.5 = 0.72.
    collider->radius = info.collider_radius * scale_f;
    collider->height = info.collider_height * scale_f;
    collider->position = Vector3(0.0f, info.collider_centre, 0.0f);
    collider->mark_dirty();
}

void HarvestNode3D::_build_particles(const KindInfo& info) {
    // The emitter is a child of the node and not of Visual, so hiding the visual on the last hit
    // is not applied to the chips.
    hit_particles = make_child<Particles3D>("HitParticles");
    hit_particles->position = Vector3(0.0f, 1.1f, 0.0f);
    hit_particles->amount = 14;
    hit_particles->size = 0.14f;
    hit_particles->lifetime = 0.45f;
    hit_particles->one_shot = true;
    hit_particles->emitting = false;
    hit_particles->emission_box = glm::vec3(0.15f);
    hit_particles->direction = glm::vec3(0.0f, 1.0f, 0.0f);
    hit_particles->spread_deg = 75.0f;
    hit_particles->initial_velocity_min = 3.0f;
    hit_particles->initial_velocity_max = 6.5f;
    hit_particles->gravity = glm::vec3(0.0f, -16.0f, 0.0f);
    const Color chip = color_hex(info.chip_color);
    // Chips hold their colour for the first part of the ramp, then darken to 80 percent while
    // fading to transparent.
    hit_particles->color_ramp = {chip, chip, glm::vec4(glm::vec3(chip) * 0.8f, 0.0f)};
}

void HarvestNode3D::_set_collision(bool on) {
    if (!collider) return;
    collider->disabled = !on;
    collider->mark_dirty();
}

HarvestDrops HarvestNode3D::harvest_hit(double power) { return harvest_hit(power, Rng::global()); }

// Taking the generator as a parameter lets a caller control the random drops; the overload above
// passes the global one.
HarvestDrops HarvestNode3D::harvest_hit(double power, Rng& rng) {
    HarvestDrops drops;
    // An empty node gives nothing and does not shake, and its regrowth timer is not restarted.
    if (is_depleted) return drops;

    // Hit points may fall below zero, and the excess is dropped at regrowth. A tree with 45 hit by
    // 20 goes to 25, 5 and -15, so the third hit empties it.
    hp -= power;
    shake_timer = SHAKE_SECONDS;
    _wake();
    if (hit_particles) {
        hit_particles->emitting = true;
        hit_particles->restart();
    }

    const KindInfo& info = kind_info(kind);
    // The name comes from the table row and not from the node, so an unknown kind also gets the
    // bush drops.
    const std::string k = info.kind;
    if (k == "TREE") {
        drops.emplace_back("wood", 1);
        if (rng.randf() < 0.4) drops.emplace_back("daun", 1);
    } else if (k == "PALM") {
        drops.emplace_back("kelapa", 1);
    } else if (k == "ROCK") {
        drops.emplace_back("stone", 1);
    } else if (k == "IRON_ROCK") {
        drops.emplace_back("iron_ore", 1);
    } else if (k == "CRYSTAL_ROCK") {
        drops.emplace_back("crystal", 1);
    } else {
        drops.emplace_back("berry", 2);
        drops.emplace_back("fiber", 1);
        if (rng.randf() < 0.45) drops.emplace_back("seed", 1);
        if (rng.randf() < 0.3) drops.emplace_back("semanggi", 1);
        if (rng.randf() < 0.3) set_drop(drops, "daun", 1);
        if (rng.randf() < 0.2) {
            const int n = int(ItemDB::SEED_IDS.size());
            // The drawn id may already be in the list, in which case its count is set to 1 and no
            // second entry appears.
            set_drop(drops, std::string(ItemDB::SEED_IDS[size_t(rng.randi_range(0, n - 1))]), 1);
        }
    }

    // Runs after the normal drops so that its counts replace them: the last hit on a tree gives 3
    // wood, not 4, and a leaf drop already drawn stays.
    if (hp <= 0.0) {
        is_depleted = true;
        respawn_timer = RESPAWN_SECONDS;
        _set_collision(false);  // from now on the player and creatures walk through the spot
        if (k == "TREE") {
            set_drop(drops, "wood", 3);
            set_drop(drops, "fiber", 1);
        } else if (k == "PALM") set_drop(drops, "wood", 2);
        else if (k == "ROCK") set_drop(drops, "stone", 3);
        else if (k == "IRON_ROCK") set_drop(drops, "iron_ore", 2);
        else if (k == "CRYSTAL_ROCK") {
            set_drop(drops, "crystal", 2);
            set_drop(drops, "iron_ore", 1);
        }
        // Toppling kinds stay visible until _process ends the fall; the others vanish at once.
        if (info.falls) fall_timer = FALL_SECONDS;
        else if (visual) visual->hide();
    }
    return drops;
}

void HarvestNode3D::_process(double delta) {
    if (!visual) return;
    if (shake_timer > 0.0) {
        shake_timer -= delta;
        // The sway swings up to 0.12 either way, about ten times a second, and the expiring frame
        // writes an exact zero so no offset remains.
        visual->position.x = shake_timer > 0.0 ? float(std::sin(shake_timer * 65.0) * 0.12) : 0.0f;
    } else {
        visual->position.x = 0.0f;
    }

    if (fall_timer > 0.0) {
        fall_timer -= delta;
        const double target = 0.48 * M_PI;
        // Each frame covers delta * 7 of the remaining angle, about 12 percent at 60 frames a
        // second, so the fall starts fast and eases towards 86 degrees.
        visual->rotation.z += float((target - visual->rotation.z) * delta * 7.0);
        if (fall_timer <= 0.0) {
            visual->hide();
            // Reset only once hidden, so the trunk is not seen snapping upright.
            visual->rotation.z = 0.0f;
        }
    }

    if (is_depleted) {
        // Regrowth counts from the emptying hit, so the time spent falling is part of it.
        respawn_timer -= delta;
        if (respawn_timer <= 0.0) {
            is_depleted = false;
            hp = max_hp;
            // Ends a fall that is still running, which would otherwise tilt and hide the regrown
            // visual.
            fall_timer = 0.0;
            visual->rotation.z = 0.0f;
            visual->show();
            _set_collision(true);
        }
    }
    // at rest every frame would only write the zero back: the island's hundreds of nodes sleep
    if (shake_timer <= 0.0 && fall_timer <= 0.0 && !is_depleted) on_frame = nullptr;
}
