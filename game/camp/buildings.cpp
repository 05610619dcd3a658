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

using namespace building_types;

// How far ahead of the player, along the facing direction, a kit is set down.
constexpr double PLACE_DISTANCE = 2.4;
constexpr double VESSEL_MAX_HEIGHT = 0.35;  // a vessel needs the water's edge or the sea
constexpr double VESSEL_FLOAT_Y = 0.08;
// The two limits overlap: ground between 0.2 and 0.35 high takes both vessels and ordinary
// buildings.
constexpr double BUILD_MIN_HEIGHT = 0.2;  // anything else needs dry ground

// Returns a reference in both cases; a missing key yields one shared empty value. A found value
// lives inside the map, so the reference must not outlast it.
const Variant& extra_value(const PropertyMap& extra, std::string_view key) {
    static const Variant none;
    auto it = extra.find(std::string(key));
    return it == extra.end() ? none : it->second;
}

// A property's value from a record, its default when the key is missing.
Variant read_prop(const Prop& p, const Variant& v) {
    // The helpers fall back on the fresh value, except for text, whose default is the empty
    // string. The bounds lo and hi are not applied here.
    switch (p.kind) {
    case PropKind::Flag: return variant_bool(v, p.fresh != 0.0);
    case PropKind::Whole: return variant_int(v, int(p.fresh));
    case PropKind::Real: return variant_real(v, p.fresh);
    case PropKind::Text: return variant_string(v, "");
    }
    return Variant();
}

Variant fresh_prop(const Prop& p) { return read_prop(p, Variant()); }

// Tests x and z separately, so the area is a square: 0.5 off on both axes still pairs, although
// that is 0.71 away. An offset of exactly 0.6 doesn't pair, and height is ignored.
bool pairs_by_place(const BuildingRecord& r, const Node3D* b) {
    return std::fabs(r.x - b->position.x) < RECORD_MATCH && std::fabs(r.z - b->position.z) < RECORD_MATCH;
}

}  // namespace

// A null node gives the empty string, which from_name turns into None.
std::string MainSurvival::_build_type_of(const Node* node) {
    return node ? variant_string(node->get_prop("build_type")) : std::string();
}

// Every refusal returns before the building is added, so the player keeps the kit; it is taken
// from the inventory only once the building stands.
void MainSurvival::_place_building(const std::string& kit_id) {
    const ItemDef* kit = ItemDB::get(kit_id);
    if (!kit || !kit->is_build()) return;
    const std::string build_type(kit->build_id);

    const Vector3 facing = _player_facing();
    Vector3 target = _player_pos() + facing * float(PLACE_DISTANCE);
    const double height = _ground_height_at(target.x, target.z);
    target.y = float(height);

    if (is_vessel(from_name(build_type))) {
        if (height > VESSEL_MAX_HEIGHT) {
            _spawn_toast("Pasang Rakit/Perahu di tepi air/pantai!", "#f87171");
            return;
        }
        // A vessel floats at a fixed height and ignores the ground under it, which may lie well
        // below the water.
        target.y = float(VESSEL_FLOAT_Y);
    } else if (height < BUILD_MIN_HEIGHT) {
        _spawn_toast("Tidak bisa membangun di atas air!", "#f87171");
        return;
    }

    _add_placed_building(build_type, target, _player_yaw());

    _play_sfx(SFX_CRAFT);
    _remove_item(kit_id, 1);
    char buf[160];
    // The name is passed with its length, so it needs no terminating zero. A text longer than the
    // buffer is cut, not overrun.
    std::snprintf(buf, sizeof buf, "Berhasil memasang %.*s!", int(kit->name.size()), kit->name.data());
    _spawn_toast(buf, "#facc15");
}

Node3D* MainSurvival::_spawn_building_node(const std::string& build_type, const Vector3& pos, double rot_y,
                                           const PropertyMap& extra) {
    // An unknown name still makes a node with its build_type set, but without properties or parts.
    const TypeDef& type = def(from_name(build_type));
    auto owned = std::make_unique<Node3D>(build_type);
    // The raw pointer stays good after the node is moved into the tree, since only ownership
    // changes hands and the node itself stays where it is.
    Node3D* body = owned.get();
    body->position = pos;
    body->rotation.y = float(rot_y);
    body->set_prop("build_type", build_type);

    // A fire is made out and lit afterwards from the record; every other property comes from it.
    for (const Prop& p : type.props)
        body->set_prop(std::string(p.key),
                       type.lit_on_making ? fresh_prop(p) : read_prop(p, extra_value(extra, p.key)));

    // Parts come before lighting, so the state setters below get a body that already has its
    // flame, sparks and light.
    if (type.look) type.look(*this, body);

    if (type.lit_on_making && variant_bool(extra_value(extra, "lit"))) {
        // The else branch takes every other type marked lit_on_making, which today is only the
        // signal fire. A third such type needs its own case here.
        if (type.id == BuildType::Campfire)
            _set_campfire_state(body, true, variant_real(extra_value(extra, "fuel"), 0.0));
        else _set_signal_fire_state(body, true);
    }

    buildings_root->add_child(std::move(owned));
    // The colliders take their place from the body, which only now has its final transform.
    for (int i = 0; i < body->child_count(); i++)
        if (CollisionShape3D* shape = dynamic_cast<CollisionShape3D*>(body->child(i))) shape->mark_dirty();

    if (type.id == BuildType::FarmPlot && variant_bool(body->get_prop("planted"))) _apply_crop_visual(body);
    return body;
}

// Node and record are made together, and the record keeps the node's id; that link lets
// _linked_building and _remove_placed_building find one from the other.
Node3D* MainSurvival::_add_placed_building(const std::string& build_type, const Vector3& pos, double rot) {
    Node3D* body = _spawn_building_node(build_type, pos, rot);
    placed_buildings.push_back({build_type, pos.x, pos.y, pos.z, rot, body->id()});
    return body;
}

Node3D* MainSurvival::_linked_building(const BuildingRecord& r) const {
    // An id of 0 means the record has no live building.
    if (r.node_id == 0 || !buildings_root) return nullptr;
    Node3D* b = dynamic_cast<Node3D*>(SceneTree::get().find_by_id(r.node_id));
    // A node that has left the buildings container or is about to be deleted no longer counts as
    // the record's building.
    if (!b || b->parent() != buildings_root || b->is_queued_for_deletion()) return nullptr;
    const std::string* type = std::get_if<std::string>(&b->get_prop("build_type"));
    // The type must agree as well, so an id that leads to some other kind of building is not taken
    // for this one.
    return type && *type == r.type ? b : nullptr;
}

void MainSurvival::_spawn_camp_fixtures() {
    struct Fixture {
        const char* type;
        float x, z;
    };
    // These go through the same path as a placed kit and so get records, but without the height
    // checks or a kit being used up.
    static const Fixture FIXTURES[] = {
        {"campfire", IslandTerrain::CAMP_POS.x, IslandTerrain::CAMP_POS.z},
        {"shelter", 20.0f, 27.0f},
        {"storage_chest", 19.5f, 22.5f},
        {"farm_plot", 31.0f, 28.0f},
        {"farm_plot", 33.0f, 30.0f},
    };
    for (const Fixture& f : FIXTURES) {
        _add_placed_building(f.type, Vector3(f.x, float(_ground_height_at(f.x, f.z)), f.z), 0.0);
    }
    _spawn_camp_props();
}

// The record made with the building goes. A building without one (made apart from its record)
// takes the latest unlinked record of its type within the pairing distance.
void MainSurvival::_remove_placed_building(Node3D* node) {
    if (!node) return;
    // Tests i and then lowers it, so three records are visited as 2, 1, 0 and an empty list ends
    // at once without the unsigned index wrapping.
    for (size_t i = placed_buildings.size(); i-- > 0;)
        if (placed_buildings[i].node_id == node->id()) {
            placed_buildings.erase(placed_buildings.begin() + long(i));
            return;
        }
    const std::string type = _build_type_of(node);
    for (size_t i = placed_buildings.size(); i-- > 0;) {
        const BuildingRecord& r = placed_buildings[i];
        // Records still linked to a live building are passed over; otherwise removing this node
        // could delete the record of a close neighbour of the same type.
        if (r.type == type && !_linked_building(r) && pairs_by_place(r, node)) {
            placed_buildings.erase(placed_buildings.begin() + long(i));
            return;
        }
    }
}

// Keeps one list per type and rebuilds them all only when the container or its children version
// has changed. The returned list is the index itself, so a later rebuild alters it under the
// caller. Nodes queued for deletion are still in it; callers skip them.
const std::vector<Node3D*>& MainSurvival::_buildings_of(BuildType type) const {
    BuildingIndex& ix = building_index;
    if (buildings_root && (ix.root != buildings_root || ix.version != buildings_root->children_version())) {
        for (auto& list : ix.by_type) list.clear();
        ix.acting.clear();
        for (int i = 0; i < buildings_root->child_count(); i++) {
            Node3D* n = dynamic_cast<Node3D*>(buildings_root->child(i));
            if (!n) continue;
            const std::string* name = std::get_if<std::string>(&n->get_prop("build_type"));
            // This type is the child's own and hides the requested one until the loop ends. Nodes
            // with no name or an unknown one land in the list for None.
            const BuildType type = name ? from_name(*name) : BuildType::None;
            ix.by_type[size_t(type)].push_back(n);
            if (def(type).acts_each_step) ix.acting.push_back({n, type});
        }
        ix.root = buildings_root;
        ix.version = buildings_root->children_version();
    }
    if (!buildings_root) {
        static const std::vector<Node3D*> none;
        return none;
    }
    return ix.by_type[size_t(type)];
}

std::vector<Node3D*> MainSurvival::_buildings_of_type(const std::string& b_type) const {
    std::vector<Node3D*> found;
    const BuildType type = from_name(b_type);
    if (type == BuildType::None) {
        // no row names it (or the name is empty): the slow walk, as every name must still answer
        if (!buildings_root) return found;
        for (Node* child : buildings_root->children()) {
            if (child->is_queued_for_deletion() || _build_type_of(child) != b_type) continue;
            if (Node3D* n = dynamic_cast<Node3D*>(child)) found.push_back(n);
        }
        return found;
    }
    // Copies the pointers, so a caller may add or remove buildings while going through the result.
    for (Node3D* n : _buildings_of(type))
        if (!n->is_queued_for_deletion()) found.push_back(n);
    return found;
}

// The names no row knows (and "") take the slow walk; a known type reads its index.
template <class Fn>
static void each_building(const MainSurvival& g, const std::string& b_type, Fn&& fn) {
    const BuildType type = from_name(b_type);
    if (type == BuildType::None) {
        for (Node3D* b : g._buildings_of_type(b_type)) fn(b);
        return;
    }
    // Walks the live index, so fn must not add or remove buildings: a rebuild during the walk
    // would clear the list being read.
    for (Node3D* b : g._buildings_of(type))
        if (!b->is_queued_for_deletion()) fn(b);
}

bool MainSurvival::_is_near_building(const std::string& b_type, double max_dist) {
    const Vector3 p = _player_pos();
    bool near = false;
    // The limit is inclusive and the distance counts height. Once a hit is found, the remaining
    // buildings are visited without measuring.
    each_building(*this, b_type, [&](Node3D* b) { near = near || glm::distance(b->global_position(), p) <= max_dist; });
    return near;
}

Node3D* MainSurvival::_get_nearest_building(const std::string& b_type, double max_dist) {
    const Vector3 p = _player_pos();
    Node3D* best = nullptr;
    double best_dist = max_dist;
    each_building(*this, b_type, [&](Node3D* b) {
        const double d = glm::distance(b->global_position(), p);
        // Starting from max_dist makes the limit exclusive: a building at exactly that distance is
        // near for _is_near_building but not returned here. Of two equally close ones the first
        // wins, and null means none was in range.
        if (d < best_dist) {
            best = b;
            best_dist = d;
        }
    });
    return best;
}
