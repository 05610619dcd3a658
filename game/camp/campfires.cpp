// Campfires: lighting with a match or by friction, feeding wood, the flame that follows the fuel, queries.
#include "engine/base/timers.h"
#include "engine/scene/visual_nodes.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>

namespace {

// The wait between starting to rub and the check in _on_friction_done. The starting toast states
// the same 10 seconds in words, so change both together.
constexpr double FRICTION_SECONDS = 10.0;
constexpr double FRICTION_MAX_DISTANCE = 6.0;  // the player must stay this close while rubbing
constexpr int FRICTION_WOOD = 2;
// Divisor for the flame's size and light: 1 hour of fuel gives a quarter flame, and 4 hours or
// more give the full one.
constexpr double FULL_FLAME_FUEL = 4.0;  // hours of fuel at which the flame is at full size
constexpr double SMALLEST_FLAME = 0.15;
constexpr float FULL_LIGHT_ENERGY = 4.4f;

// fmt must hold exactly one conversion, for a double. Text beyond 127 bytes is cut off, not
// overrun.
std::string hours_text(const char* fmt, double hours) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, hours);
    return buf;
}

}  // namespace

std::vector<Node3D*> MainSurvival::_get_campfire_nodes() { return _buildings_of_type("campfire"); }

Node3D* MainSurvival::_get_nearest_campfire(double max_dist) { return _get_nearest_building("campfire", max_dist); }

// A null node counts as unlit, so a failed lookup can be passed straight in.
bool MainSurvival::_is_campfire_lit(Node3D* node) { return node && variant_bool(node->get_prop("lit")); }

double MainSurvival::_campfire_fuel(Node3D* node) { return node ? variant_real(node->get_prop("fuel"), 0.0) : 0.0; }

bool MainSurvival::_any_campfire_lit() {
    for (Node3D* fire : _buildings_of(BuildType::Campfire))
        if (!fire->is_queued_for_deletion() && _is_campfire_lit(fire)) return true;
    return false;
}

// The distance is measured in 3D from the player, and a fire at exactly max_dist still counts.
// Fires queued for deletion are passed over even if still marked lit.
bool MainSurvival::_is_near_lit_campfire(double max_dist) {
    const Vector3 p = _player_pos();
    for (Node3D* fire : _buildings_of(BuildType::Campfire))
        if (!fire->is_queued_for_deletion() && _is_campfire_lit(fire) &&
            glm::distance(fire->global_position(), p) <= max_dist)
            return true;
    return false;
}

std::vector<Vector3> MainSurvival::_get_campfire_positions() {
    std::vector<Vector3> positions;
    _collect_campfire_positions(positions);
    return positions;
}

// Empties out before filling it, so a caller can reuse one vector between calls and old positions
// never linger.
void MainSurvival::_collect_campfire_positions(std::vector<Vector3>& out) {
    out.clear();
    for (Node3D* fire : _buildings_of(BuildType::Campfire))
        if (!fire->is_queued_for_deletion() && _is_campfire_lit(fire)) out.push_back(fire->global_position());
}

// The properties are written first because _update_campfire_visual reads them back from the node.
// Fuel is held at zero or above but has no upper limit here.
void MainSurvival::_set_campfire_state(Node3D* node, bool lit, double fuel_hours) {
    if (!node) return;
    node->set_prop("lit", lit);
    node->set_prop("fuel", std::max(0.0, fuel_hours));
    _update_campfire_visual(node);
}

// The fuel given replaces what the node held; it is not added to it.
void MainSurvival::_light_campfire(Node3D* node, double fuel_hours) {
    _set_campfire_state(node, true, fuel_hours);
    _play_sfx(SFX_CRAFT);
    _spawn_toast("Api unggun menyala! Tambah kayu untuk memperpanjang (1 kayu = 1 jam).", "#fb923c");
}

void MainSurvival::_update_campfire_visual(Node3D* node) {
    if (!node) return;
    const bool lit = _is_campfire_lit(node);
    // With 1 hour of fuel f is 0.25 and the light 1.1; with 0.3 hours the ratio 0.075 is raised to
    // 0.15, so a lit fire stays visible. An unlit fire gets 0 whatever fuel it holds.
    const double f = lit ? std::clamp(_campfire_fuel(node) / FULL_FLAME_FUEL, SMALLEST_FLAME, 1.0) : 0.0;
    if (Node3D* flame = dynamic_cast<Node3D*>(node->find_child("FlameMesh"))) {
        flame->visible = lit;
        flame->scale = Vector3(float(f));
    }
    if (Particles3D* fx = dynamic_cast<Particles3D*>(node->find_child("FireFX"))) fx->emitting = lit;
    if (Light3D* light = dynamic_cast<Light3D*>(node->find_child("FireLight")))
        light->energy = lit ? FULL_LIGHT_ENERGY * float(f) : 0.0f;
}

// An unlit fire takes a match if there is one, otherwise friction; a lit one takes one wood per
// call. Lighting by match is immediate, while friction only starts a timer that ends in
// _on_friction_done.
void MainSurvival::_interact_campfire(Node3D* fire) {
    if (!fire) return;
    if (!_is_campfire_lit(fire)) {
        if (inventory.get("korek") >= 1) {
            _remove_item("korek", 1);
            _light_campfire(fire, 1.0);
        } else if (inventory.get("wood") >= FRICTION_WOOD && !friction_pending) {
            friction_pending = true;
            _spawn_toast("Korek habis — menggesek kayu... api menyala 10 detik lagi. Jangan menjauh!", "#fb923c");
            // The fire may be gone when the timer fires (a fresh world, a load): look it up again then.
            const uint64_t fire_id = fire->id();
            Timers::get().after(FRICTION_SECONDS, [this, fire_id] {
                _on_friction_done(dynamic_cast<Node3D*>(SceneTree::get().find_by_id(fire_id)));
            });
        } else {
            _spawn_toast("Butuh Korek (x1) atau 2 Kayu untuk gesek api!", "#f87171");
        }
        return;
    }
    const double fuel = _campfire_fuel(fire);
    if (inventory.get("wood") >= 1) {
        _remove_item("wood", 1);
        // One wood is one hour: 2.5 hours become 3.5. The toast below reads the fuel back from the
        // node, so it shows the new total.
        _set_campfire_state(fire, true, fuel + 1.0);
        _spawn_toast(hours_text("Kayu ditambahkan! Api menyala %.1f jam lagi.", _campfire_fuel(fire)), "#fb923c");
    } else {
        _spawn_toast(hours_text("Api menyala (sisa %.1f jam) — tambah kayu agar tetap menyala.", fuel), "#fb923c");
    }
}

void MainSurvival::_on_friction_done(Node3D* node) {
    // Cleared before any check, so every early return below leaves the player free to try again.
    friction_pending = false;
    // A fire that is gone, or was lit by a match during the wait, ends the attempt silently and
    // costs no wood.
    if (!node || node->is_queued_for_deletion() || _is_campfire_lit(node)) return;
    if (glm::distance(node->global_position(), _player_pos()) > FRICTION_MAX_DISTANCE) {
        _spawn_toast("Gesekan gagal — kamu menjauh dari api unggun.", "#f87171");
        return;
    }
    // Counted again because the wood may have been spent during the wait.
    if (inventory.get("wood") < FRICTION_WOOD) {
        _spawn_toast("Gesekan gagal — kayu kurang (butuh 2).", "#f87171");
        return;
    }
    _remove_item("wood", FRICTION_WOOD);
    _light_campfire(node, 1.0);
    _spawn_toast("Api menyala dari gesekan kayu! (2 kayu terpakai)", "#fb923c");
}
