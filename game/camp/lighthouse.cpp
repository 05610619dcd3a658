// The lighthouse repaired in three stages with its turning lamp, and the signal fire lit once for good.
#include "engine/physics/physics.h"
#include "game/world/look_parts.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/world/island_terrain.h"
#include "game/world/mesh_factory.h"
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// STAGE_NAMES and LAMP_LEVELS are indexed by stage and need an entry for each value from 0 to this
// one. _lighthouse_stage_cost must know each stage too, since a stage it doesn't know costs
// nothing.
constexpr int MAX_STAGE = 3;
constexpr float HEAD_Y = 6.3f;
constexpr float BEAM_ANGLE_DEG = 26.0f;
constexpr float SIGNAL_LIGHT_ENERGY = 6.0f;

// Tower: a tapered cylinder from the base's top to under the lamp.
constexpr float TOWER_TOP_R = 0.75f, TOWER_BOTTOM_R = 1.35f, TOWER_H = 5.5f, TOWER_Y = 3.15f;

const char* const STAGE_NAMES[] = {"", "Struktur (lampu redup)", "Kaca (lampu terang)",
                                   "Minyak + Reflektor Emas (lampu penuh)"};

// What one repair stage shines with. The range serves both the beam and the glow.
struct LampLevel {
    const char* lamp_key;
    float lamp_energy, glow_energy, range, beam_energy;
};
// Each stage has its own material key because the lamp's emission differs between them. At stage 1
// the beam has no energy, so only the glow gives light.
const LampLevel LAMP_LEVELS[] = {
    {"", 0.0f, 0.0f, 0.0f, 0.0f},
    {"lh_lamp_1", 0.8f, 1.0f, 8.0f, 0.0f},
    {"lh_lamp_2", 3.0f, 4.0f, 20.0f, 4.0f},
    {"lh_lamp_3", 5.0f, 8.0f, 38.0f, 8.0f},
};

MaterialPtr stone_mat() {
    return MeshFactory3D::get_pbr_material("lh_site_stone", color_hex("#f8fafc"), 0.5f, 0.2f, "noise", 3.0f);
}
MaterialPtr dark_mat() {
    return MeshFactory3D::get_pbr_material("lh_site_dark", color_hex("#475569"), 0.9f, 0.05f, "noise", 2.0f);
}
// With no emission colour the material gets a zero one, so energy can be left out as well.
MaterialPtr plain(const char* key, const char* albedo, float roughness, const char* emission = nullptr,
                  float energy = 0.0f) {
    return MeshFactory3D::get_plain_material(key, color_hex(albedo), roughness,
                                             emission ? color_hex(emission) : glm::vec4(0.0f), energy);
}

// The tower's radius at a height above the site, for the parts that hug its wall.
float tower_radius_at(float y) {
    // The wall runs from 0.4, where the radius is 1.35, up to 5.9, where it is 0.75. At 2.6 it is
    // 1.35 - 0.6 * 2.2 / 5.5 = 1.11. Heights outside that span are extrapolated, not clamped.
    const float bottom = TOWER_Y - TOWER_H / 2.0f;
    return TOWER_BOTTOM_R + (TOWER_TOP_R - TOWER_BOTTOM_R) * (y - bottom) / TOWER_H;
}

// A ring of colour painted round the tower between two heights.
void add_band(Node3D* site, float from_y, float to_y, const MaterialPtr& mat) {
    // Keeps the band just outside the wall, so the two surfaces don't coincide and flicker. The
    // band from 1.9 to 2.6 gets radii of about 1.21 below and 1.13 above, following the taper.
    const float pad = 0.02f;
    add_mesh_part(site, "Band",
                  mesh_cylinder(tower_radius_at(to_y) + pad, tower_radius_at(from_y) + pad, to_y - from_y, 24), mat,
                  Vector3(0.0f, (from_y + to_y) / 2.0f, 0.0f));
}

// Stage 0 has only this stub and rubble on the base: no lamp, and no collider from here.
void build_ruin(Node3D* site) {
    add_mesh_part(site, "Stub", mesh_cylinder(0.8f, 1.2f, 1.4f), stone_mat(), Vector3(0.0f, 1.4f, 0.0f));
    const MeshPtr rubble = mesh_sphere(0.35f, 0.7f, 10, 6);
    for (Vector3 at : {Vector3(1.8f, 0.25f, 0.6f), Vector3(-1.5f, 0.2f, -1.0f), Vector3(0.4f, 0.18f, 1.9f)})
        add_mesh_part(site, "Rubble", rubble, dark_mat(), at);
}

// The repaired tower: stone, its collider, a door and small windows; from the glass stage on the
// red bands, the lantern glass and its roof; at the last stage the gilded finial.
void build_tower(Node3D* site, int stage) {
    add_mesh_part(site, "Tower", mesh_cylinder(TOWER_TOP_R, TOWER_BOTTOM_R, TOWER_H, 24), stone_mat(),
                  Vector3(0.0f, TOWER_Y, 0.0f));
    CollisionShape3D* col = site->make_child<CollisionShape3D>("TowerCollision", CollisionShape3D::Shape::Cylinder);
    // The collider is a straight cylinder with the bottom radius, so near the top it stands 0.6
    // out from the visible wall.
    col->radius = TOWER_BOTTOM_R;
    col->height = TOWER_H;
    col->position = Vector3(0.0f, TOWER_Y, 0.0f);

    const MaterialPtr door = plain("lh_door", "#3f2a14", 0.9f);
    // Centred 0.04 inside the wall and 0.2 deep, so the middle of its face stands 0.06 proud.
    // Taking the radius at the door's own height keeps that true if the taper changes.
    add_mesh_part(site, "Door", mesh_box({0.7f, 1.3f, 0.2f}), door,
                  Vector3(0.0f, 1.45f, tower_radius_at(1.45f) - 0.04f));
    const MaterialPtr slit = plain("lh_window", "#1e293b", 0.8f);
    add_mesh_part(site, "Window", mesh_box({0.22f, 0.5f, 0.2f}), slit,
                  Vector3(0.0f, 3.4f, tower_radius_at(3.4f) - 0.05f));
    // This window faces +X, so its thin side is the X size, where the other window has it in Z.
    add_mesh_part(site, "Window", mesh_box({0.2f, 0.5f, 0.22f}), slit,
                  Vector3(tower_radius_at(4.6f) - 0.05f, 4.6f, 0.0f));
    add_mesh_part(site, "Gallery", mesh_cylinder(1.1f, 0.95f, 0.16f, 24), dark_mat(), Vector3(0.0f, 5.95f, 0.0f));

    if (stage < 2) return;
    const MaterialPtr red =
        MeshFactory3D::get_pbr_material("lh_band", color_hex("#b91c1c"), 0.6f, 0.05f, "noise", 3.0f);
    add_band(site, 1.9f, 2.6f, red);
    add_band(site, 3.8f, 4.5f, red);
    // Transparency is set on the material after it is fetched, since plain() only takes colour,
    // roughness and emission.
    MaterialPtr glass = plain("lh_glass", "#e0f2fe", 0.1f);
    glass->albedo.a = 0.22f;
    glass->transparent = true;
    glass->cast_shadow = false;
    // the glass reaches well over the lamp, so the roof does not hide the light from above
    MeshInstance3D* pane =
        add_mesh_part(site, "LanternGlass", mesh_cylinder(1.0f, 1.0f, 1.4f, 24), glass, Vector3(0.0f, 6.73f, 0.0f));
    pane->cast_shadow = false;
    add_mesh_part(site, "LanternRoof", mesh_cylinder(0.08f, 1.1f, 0.6f, 24), plain("lh_roof", "#7f1d1d", 0.7f),
                  Vector3(0.0f, 7.73f, 0.0f));
    if (stage >= 3)
        add_mesh_part(site, "Finial", mesh_sphere(0.14f, 0.28f, 12, 6),
                      plain("lh_finial", "#facc15", 0.3f, "#eab308", 0.6f), Vector3(0.0f, 8.1f, 0.0f));
}

// The turning head with the lamp, the reflector and the beam; the glow stays on the site.
void build_lamp(Node3D* site, int stage) {
    const LampLevel& lv = LAMP_LEVELS[stage];
    const Color light_col = color_hex("#fef08a");
    // Lamp, reflector and beam hang under this node, so turning it about Y sweeps the beam while
    // the tower stands still.
    Node3D* head = site->make_child<Node3D>("LighthouseHead");
    head->position = Vector3(0.0f, HEAD_Y, 0.0f);

    MeshInstance3D* lamp = add_mesh_part(head, "Lamp", mesh_sphere(0.85f, 1.7f),
                                         plain(lv.lamp_key, "#fef08a", 0.4f, "#f59e0b", lv.lamp_energy), Vector3(0.0f));
    // The beam and the glow both sit at this sphere's centre, so a shadow from it could shut in
    // their light.
    lamp->cast_shadow = false;
    if (stage >= 3) {
        MaterialPtr gold = plain("lh_reflector", "#facc15", 0.3f, "#eab308", 1.2f);
        gold->metallic = 0.9f;
        add_mesh_part(head, "Reflector", mesh_torus(0.95f, 1.15f), gold, Vector3(0.0f));
    }
    // A spot shines along its node's -Z axis: the head's horizontal forward direction.
    Light3D* beam = head->make_child<Light3D>("Beam", Light3D::Kind::Spot);
    beam->color = glm::vec3(light_col);
    beam->energy = lv.beam_energy;
    beam->range = lv.range;
    beam->spot_angle_deg = BEAM_ANGLE_DEG;

    Light3D* glow = site->make_child<Light3D>("Glow", Light3D::Kind::Omni);
    glow->position = Vector3(0.0f, HEAD_Y, 0.0f);
    glow->color = glm::vec3(light_col);
    glow->energy = lv.glow_energy;
    glow->range = lv.range;
}

}  // namespace

// Can be called again: an existing site is taken out first, so there is never a second one. The
// new site stands at ground height and is filled by _refresh_lighthouse_visual from the current
// stage.
void MainSurvival::_build_lighthouse_site() {
    if (lighthouse_site) {
        if (Node* parent = lighthouse_site->parent()) parent->remove_child(lighthouse_site);
        lighthouse_site = nullptr;
    }
    const Vector3 at = IslandTerrain::LIGHTHOUSE_POS;
    auto site = std::make_unique<Node3D>("LighthouseSite");
    site->position = Vector3(at.x, float(_ground_height_at(at.x, at.z)), at.z);
    site->set_prop("build_type", std::string("lighthouse_site"));
    // The buildings root takes ownership here; lighthouse_site is only a plain pointer to the
    // node, which is why it is set to null when the old site is removed.
    lighthouse_site = buildings_root->add_child(std::move(site));
    _refresh_lighthouse_visual();
}

// Rebuilds everything under the site from lighthouse_stage. Call it after each change of the
// stage, since nothing here watches the value.
void MainSurvival::_refresh_lighthouse_visual() {
    if (!lighthouse_site) return;
    // Without this the parts of the earlier stage would stay standing inside the new ones.
    lighthouse_site->free_children();
    // Only the local copy is clamped; it keeps the table lookups in range, and lighthouse_stage
    // itself is left as it was.
    const int stage = std::clamp(lighthouse_stage, 0, MAX_STAGE);
    add_mesh_part(lighthouse_site, "Base", mesh_cylinder(1.6f, 1.9f, 0.8f, 24), dark_mat(), Vector3(0.0f, 0.4f, 0.0f));
    if (stage == 0) {
        build_ruin(lighthouse_site);
        return;
    }
    build_tower(lighthouse_site, stage);
    build_lamp(lighthouse_site, stage);
    // The collider reads its place from the site, which stands where it will stay.
    for (Node* child : lighthouse_site->children())
        if (CollisionShape3D* shape = dynamic_cast<CollisionShape3D*>(child)) shape->mark_dirty();
}

// The price of reaching the given stage from the one before it, not the total so far. Any stage
// other than 1 to 3 gives an empty list.
ItemCounts MainSurvival::_lighthouse_stage_cost(int stage) const {
    ItemCounts cost;
    if (stage == 1) {
        cost.set("wood", 5);
        cost.set("stone", 3);
    } else if (stage == 2) {
        cost.set("kaca", 3);
    } else if (stage == 3) {
        cost.set("minyak", 3);
        cost.set("reflektor_emas", 1);
    }
    return cost;
}

// Raises the lighthouse by one stage per call, paid from the bag.
void MainSurvival::_try_upgrade_lighthouse() {
    if (lighthouse_stage >= MAX_STAGE) {
        _spawn_toast("Mercusuar sudah tahap 3 — lampunya menyala penuh!", "#facc15");
        return;
    }
    const int next = lighthouse_stage + 1;
    const ItemCounts cost = _lighthouse_stage_cost(next);
    char buf[160];
    // Everything is checked before anything is taken: with 5 wood but 2 stone for stage 1, the
    // toast names the stone and the wood stays in the bag. Only the first shortage found is named.
    for (const auto& [id, qty] : cost) {
        if (inventory.get(id) < qty) {
            std::snprintf(buf, sizeof buf, "Bahan kurang untuk tahap %d: %s!", next, ItemDB::name_of(id).c_str());
            _spawn_toast(buf, "#f87171");
            return;
        }
    }
    for (const auto& [id, qty] : cost) _remove_item(id, qty);

    // Set before the two calls that follow from it: the refresh builds from this value, and the
    // victory check should see the new stage.
    lighthouse_stage = next;
    _refresh_lighthouse_visual();
    _play_sfx(SFX_FANFARE);
    std::snprintf(buf, sizeof buf, "Mercusuar naik ke tahap %d: %s!", next, STAGE_NAMES[next]);
    _spawn_toast(buf, "#facc15");
    _check_victory_conditions();
}

// Sets the node's own lit property and its look, but not signal_fire_lit, which the caller must
// keep in step. Any of the child parts may be absent and is then skipped.
void MainSurvival::_set_signal_fire_state(Node3D* node, bool lit) {
    if (!node) return;
    node->set_prop("lit", lit);
    if (Node* flame = node->find_child("FlameMesh")) flame->visible = lit;
    if (Particles3D* fx = dynamic_cast<Particles3D*>(node->find_child("FireFX"))) fx->emitting = lit;
    if (Light3D* light = dynamic_cast<Light3D*>(node->find_child("FireLight")))
        light->energy = lit ? SIGNAL_LIGHT_ENERGY : 0.0f;
    if (Node* beam = node->find_child("SignalBeam")) beam->visible = lit;
}

void MainSurvival::_interact_signal_fire(Node3D* fire) {
    if (!fire) return;
    // Asks the node, not the camp's flag, so a node restored as unlit could be lit again.
    if (variant_bool(fire->get_prop("lit"))) {
        _spawn_toast("Api sinyal sudah menyala terang!", "#facc15");
        return;
    }
    if (inventory.get("korek") < 1) {
        _spawn_toast("Butuh Korek (x1) untuk menyalakan api sinyal!", "#f87171");
        return;
    }
    _remove_item("korek", 1);
    _set_signal_fire_state(fire, true);
    // The camp-wide flag, which CAMP_FIELDS marks as saved. It is set before the victory check so
    // that the check can count this fire.
    signal_fire_lit = true;
    _play_sfx(SFX_FANFARE);
    _spawn_toast("API SINYAL MENYALA! Cahayanya terlihat dari laut!", "#facc15");
    _check_victory_conditions();
}
