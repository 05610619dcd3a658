// Camp buildings: placing a kit, making a building object, the placed-building records, proximity.
#include "engine/physics/physics.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/world/island_terrain.h"
#include <cmath>
#include <glm/geometric.hpp>
#include <cstdio>
#include <memory>

namespace {

constexpr double PLACE_DISTANCE = 2.4;
constexpr double VESSEL_MAX_HEIGHT = 0.35;  // a vessel needs the water's edge or the sea
constexpr double VESSEL_FLOAT_Y = 0.08;
constexpr double BUILD_MIN_HEIGHT = 0.2;    // anything else needs dry ground
constexpr double RECORD_MATCH = 0.6;        // a record pairs with an object this close in x and z

// The per-building properties a type carries, with the value of a new building. A loaded record
// supplies its own values; a missing key keeps the default.
enum class PropKind { Flag, Whole, Real, Text };
struct PropDefault {
    const char* type;
    const char* key;
    PropKind kind;
    double number;  // flags and numbers
};
const PropDefault TYPE_PROPS[] = {
    {"farm_plot", "planted", PropKind::Flag, 0},   {"farm_plot", "crop", PropKind::Text, 0},
    {"farm_plot", "plant_day", PropKind::Whole, 0}, {"farm_plot", "fertilized", PropKind::Flag, 0},
    {"farm_plot", "growth", PropKind::Real, 0},    {"chicken_coop", "count", PropKind::Whole, 0},
    {"compost_bin", "waste", PropKind::Whole, 0},  {"compost_bin", "fertilizer", PropKind::Whole, 0},
    {"salt_curing", "input", PropKind::Text, 0},   {"salt_curing", "ready_day", PropKind::Whole, 0},
    {"smokehouse", "input", PropKind::Text, 0},    {"smokehouse", "ready_day", PropKind::Whole, 0},
    {"raft", "broken", PropKind::Flag, 0},         {"sailboat", "broken", PropKind::Flag, 0},
};

const Variant& extra_value(const PropertyMap& extra, const char* key) {
    static const Variant none;
    auto it = extra.find(key);
    return it == extra.end() ? none : it->second;
}

Variant read_prop(const PropDefault& p, const Variant& v) {
    switch (p.kind) {
    case PropKind::Flag: return variant_bool(v, p.number != 0.0);
    case PropKind::Whole: return variant_int(v, int(p.number));
    case PropKind::Real: return variant_real(v, p.number);
    case PropKind::Text: return variant_string(v, "");
    }
    return Variant();
}

bool is_vessel_type(const std::string& t) { return t == "raft" || t == "sailboat"; }

}  // namespace

std::string MainSurvival::_build_type_of(const Node* node) {
    return node ? variant_string(node->get_prop("build_type")) : std::string();
}

void MainSurvival::_place_building(const std::string& kit_id) {
    const ItemDef* kit = ItemDB::get(kit_id);
    if (!kit || !kit->is_build()) return;
    const std::string build_type(kit->build_id);

    const Vector3 facing = _player_facing();
    Vector3 target = _player_pos() + facing * float(PLACE_DISTANCE);
    const double height = _ground_height_at(target.x, target.z);
    target.y = float(height);

    if (is_vessel_type(build_type)) {
        if (height > VESSEL_MAX_HEIGHT) {
            _spawn_toast("Pasang Rakit/Perahu di tepi air/pantai!", "#f87171");
            return;
        }
        target.y = float(VESSEL_FLOAT_Y);
    } else if (height < BUILD_MIN_HEIGHT) {
        _spawn_toast("Tidak bisa membangun di atas air!", "#f87171");
        return;
    }

    const double rot = _player_yaw();
    _spawn_building_node(build_type, target, rot);
    placed_buildings.push_back({build_type, target.x, target.y, target.z, rot});

    _play_sfx(SFX_CRAFT);
    _remove_item(kit_id, 1);
    char buf[160];
    std::snprintf(buf, sizeof buf, "Berhasil memasang %.*s!", int(kit->name.size()), kit->name.data());
    _spawn_toast(buf, "#facc15");
}

Node3D* MainSurvival::_spawn_building_node(const std::string& build_type, const Vector3& pos, double rot_y,
                                           const PropertyMap& extra) {
    auto owned = std::make_unique<Node3D>(build_type);
    Node3D* body = owned.get();
    body->position = pos;
    body->rotation.y = float(rot_y);
    body->set_prop("build_type", build_type);

    for (const PropDefault& p : TYPE_PROPS)
        if (build_type == p.type) body->set_prop(p.key, read_prop(p, extra_value(extra, p.key)));
    if (build_type == "campfire") {
        body->set_prop("lit", false);
        body->set_prop("fuel", 0.0);
    } else if (build_type == "signal_fire") {
        body->set_prop("lit", false);
    }

    _build_building_look(body, build_type);

    if (variant_bool(extra_value(extra, "lit"))) {
        if (build_type == "campfire") _set_campfire_state(body, true, variant_real(extra_value(extra, "fuel"), 0.0));
        else if (build_type == "signal_fire") _set_signal_fire_state(body, true);
    }

    buildings_root->add_child(std::move(owned));
    // The colliders take their place from the body, which only now has its final transform.
    for (Node* child : body->children())
        if (CollisionShape3D* shape = dynamic_cast<CollisionShape3D*>(child)) shape->mark_dirty();

    if (build_type == "farm_plot" && variant_bool(body->get_prop("planted"))) _apply_crop_visual(body);
    return body;
}

void MainSurvival::_spawn_camp_fixtures() {
    struct Fixture { const char* type; float x, z; };
    static const Fixture FIXTURES[] = {
        {"campfire", IslandTerrain::CAMP_POS.x, IslandTerrain::CAMP_POS.z},
        {"shelter", 20.0f, 27.0f},
        {"storage_chest", 19.5f, 22.5f},
        {"farm_plot", 31.0f, 28.0f},
        {"farm_plot", 33.0f, 30.0f},
    };
    for (const Fixture& f : FIXTURES) {
        const Vector3 pos(f.x, float(_ground_height_at(f.x, f.z)), f.z);
        _spawn_building_node(f.type, pos, 0.0);
        placed_buildings.push_back({f.type, pos.x, pos.y, pos.z, 0.0});
    }
    _spawn_camp_props();
}

void MainSurvival::_remove_placed_building(Node3D* node) {
    if (!node) return;
    const std::string type = _build_type_of(node);
    for (size_t i = placed_buildings.size(); i-- > 0;) {
        const BuildingRecord& r = placed_buildings[i];
        if (r.type == type && std::fabs(r.x - node->position.x) < RECORD_MATCH &&
            std::fabs(r.z - node->position.z) < RECORD_MATCH) {
            placed_buildings.erase(placed_buildings.begin() + long(i));
            return;
        }
    }
}

std::vector<Node3D*> MainSurvival::_buildings_of_type(const std::string& b_type) const {
    std::vector<Node3D*> found;
    if (!buildings_root) return found;
    for (Node* child : buildings_root->children()) {
        if (child->is_queued_for_deletion() || _build_type_of(child) != b_type) continue;
        if (Node3D* n = dynamic_cast<Node3D*>(child)) found.push_back(n);
    }
    return found;
}

bool MainSurvival::_is_near_building(const std::string& b_type, double max_dist) {
    const Vector3 p = _player_pos();
    for (Node3D* b : _buildings_of_type(b_type))
        if (glm::distance(b->global_position(), p) <= max_dist) return true;
    return false;
}

Node3D* MainSurvival::_get_nearest_building(const std::string& b_type, double max_dist) {
    const Vector3 p = _player_pos();
    Node3D* best = nullptr;
    double best_dist = max_dist;
    for (Node3D* b : _buildings_of_type(b_type)) {
        const double d = glm::distance(b->global_position(), p);
        if (d < best_dist) {
            best = b;
            best_dist = d;
        }
    }
    return best;
}
