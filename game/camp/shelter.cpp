// The camp shelter: its four levels and their looks, the crafted upgrades, and sleeping until morning.
#include "engine/scene/visual_nodes.h"
#include "game/world/look_parts.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <memory>

namespace {

// Builds the camp shelter's model from simple mesh parts, raises its level one step at a time, and
// turns a sleep into the next morning. The field shelter_level ties these together: it picks the
// model, sizes the camp chest and decides how well a night restores the player. An upgrade
// therefore raises the level first, then swaps the old node for a new one and points the building
// record at it. Sleeping does its work in a callback handed to the fade, with the level read when
// the player lay down.
constexpr int MAX_SHELTER_LEVEL = 4;
constexpr int CHEST_BASE_KINDS = 12;
// Indexed by shelter level, so it needs MAX_SHELTER_LEVEL + 1 entries. Levels 0 and 1 add nothing.
constexpr int CHEST_LEVEL_BONUS[] = {0, 0, 4, 8, 12};
// Starting value of the nearest-shelter search: a shelter this far from the camp or farther is not
// found.
constexpr double CAMP_SHELTER_SEARCH = 999.0;
constexpr double WAKE_HOUR = 6.5;

// Slot 0 only keeps the index equal to the level; level_name clamps to 1 and up, so the empty name
// is not returned.
const char* const LEVEL_NAMES[] = {"", "Tenda Darurat", "Tenda Kulit", "Pondok Kayu", "Rumah Kayu"};

const char* level_name(int level) { return LEVEL_NAMES[std::clamp(level, 1, MAX_SHELTER_LEVEL)]; }

MaterialPtr pbr(const char* key, const char* albedo, float roughness, const char* normal_mode, float uv_scale) {
    return MeshFactory3D::get_pbr_material(key, color_hex(albedo), roughness, 0.0f, normal_mode, uv_scale);
}

// Without an emission colour the material gets a zero colour and, by default, zero energy, so it
// does not glow.
MaterialPtr plain(const char* key, const char* albedo, float roughness, const char* emission = nullptr,
                  float energy = 0.0f) {
    return MeshFactory3D::get_plain_material(key, color_hex(albedo), roughness,
                                             emission ? color_hex(emission) : glm::vec4(0.0f), energy);
}

MaterialPtr shelter_wood() { return pbr("shelter_wood", "#92400e", 0.82f, "planks", 2.5f); }
MaterialPtr shelter_hide() { return pbr("shelter_hide", "#7c2d12", 0.85f, "noise", 2.0f); }
MaterialPtr shelter_roof() { return pbr("shelter_roof", "#78350f", 0.85f, "planks", 3.0f); }
MaterialPtr dark_wood() { return plain("shelter_door", "#451a03", 0.9f); }

// The dark opening in a tent's front gable, and the pegs and guy lines that hold its corners down.
void add_tent_dressing(Node3D* root, float w, float h, float d) {
    // The front of every shelter is its negative z side; the entrance, door and windows are all
    // placed from it.
    const float front = -d / 2.0f;
    add_mesh_part(root, "Entrance", mesh_prism({w * 0.36f, h * 0.62f, 0.04f}), plain("tent_entrance", "#1c0a02", 1.0f),
                  Vector3(0.0f, h * 0.31f, front - 0.02f));
    const MaterialPtr rope = plain("tent_rope", "#d6c7a1", 0.9f);
    const MeshPtr peg = mesh_cylinder(0.025f, 0.035f, 0.3f, 6);
    // The fixed length must exceed the gap from eave to peg: about 0.84 at width 2.7 and 0.88 at
    // width 3.2, so the line runs a little past both points. From a width of about 6.2 it would no
    // longer reach.
    const float line_len = 1.1f;
    const MeshPtr line = mesh_cylinder(0.012f, 0.012f, line_len, 4);
    for (float side : {-1.0f, 1.0f}) {
        for (float end : {-1.0f, 1.0f}) {
            // the line runs from the eave, half a metre up, out to a peg beyond the tent's side
            const Vector3 eave(side * w * 0.42f, 0.45f, end * d * 0.42f);
            const Vector3 peg_at(side * (w * 0.5f + 0.55f), 0.1f, end * d * 0.42f);
            add_mesh_part(root, "Peg", peg, dark_wood(), peg_at);
            const Vector3 mid = (eave + peg_at) * 0.5f;
            // Eave and peg share the same z, so one turn about z is enough. The vector has unit
            // length, which makes dir.y the cosine of the lean from upright: at width 2.7 it is
            // about 0.42, a lean of 65 degrees. A positive turn tips the top toward negative x, so
            // side gives the sign.
            const Vector3 dir = glm::normalize(eave - peg_at);
            // a cylinder stands along y: tip it over toward the peg about the z axis
            add_mesh_part(root, "GuyLine", line, rope, mid, Vector3(0.0f, 0.0f, side * std::acos(dir.y)));
        }
    }
}

void build_emergency_tent(Node3D* root) {
    constexpr float W = 2.7f, H = 1.85f, D = 3.1f;
    add_mesh_part(root, "Tent", mesh_prism({W, H, D}), pbr("tent_roof", "#b45309", 0.85f, "planks", 3.0f),
                  Vector3(0.0f, 0.92f, 0.0f));
    // at each gable two sticks run up the edges and cross just over the ridge
    const float slope = std::atan2(W / 2.0f, H);
    // The edge itself is about 2.29 long; the extra 0.35 is the part that sticks out past the
    // ridge.
    const float stick_len = std::hypot(W / 2.0f, H) + 0.35f;
    const MeshPtr stick = mesh_cylinder(0.035f, 0.045f, stick_len, 6);
    for (float end : {-1.0f, 1.0f}) {
        for (float side : {-1.0f, 1.0f}) {
            // Unit vector from the foot toward the ridge. Moving half a stick along it from the
            // foot puts the centre where the lower end stays on the ground and all the spare
            // length ends up above the crossing.
            const Vector3 up_edge(-side * std::sin(slope), std::cos(slope), 0.0f);
            const Vector3 foot(side * W / 2.0f, 0.0f, end * (D / 2.0f + 0.03f));
            add_mesh_part(root, "Stick", stick, shelter_wood(), foot + up_edge * (stick_len / 2.0f),
                          Vector3(0.0f, 0.0f, side * slope));
        }
    }
    add_tent_dressing(root, W, H, D);
}

void build_hide_tent(Node3D* root) {
    constexpr float W = 3.2f, H = 2.3f, D = 3.6f;
    add_mesh_part(root, "Tent", mesh_prism({W, H, D}), shelter_hide(), Vector3(0.0f, 1.15f, 0.0f));
    // Centred at half its length, the pole stands on the ground and shows 0.6 above the ridge at
    // 2.3.
    add_mesh_part(root, "Pole", mesh_cylinder(0.06f, 0.08f, 2.9f), shelter_wood(), Vector3(0.0f, 1.45f, 0.0f));
    // stitched seams of paler hide along the ridge and down each gable edge
    const MaterialPtr seam = plain("hide_seam", "#c2410c", 0.9f);
    add_mesh_part(root, "RidgeSeam", mesh_box({0.16f, 0.06f, D + 0.04f}), seam, Vector3(0.0f, H - 0.02f, 0.0f));
    const float slope = std::atan2(W / 2.0f, H);
    // Here the length is exact, with nothing added, so a seam centred at (W / 4, H / 2), the
    // middle of the edge, runs from ground to ridge.
    const float edge = std::hypot(W / 2.0f, H);
    for (float end : {-1.0f, 1.0f})
        for (float side : {-1.0f, 1.0f})
            add_mesh_part(root, "EdgeSeam", mesh_box({0.1f, edge, 0.05f}), seam,
                          Vector3(side * W / 4.0f, H / 2.0f, end * (D / 2.0f + 0.01f)),
                          Vector3(0.0f, 0.0f, side * slope));
    add_tent_dressing(root, W, H, D);
    // The extra model is optional: when loading gives null, the tent stands without it. Otherwise
    // root takes ownership, so its place must be set before the move.
    if (std::unique_ptr<Node3D> model = MLoader::load_glb("survival/Tent.glb")) {
        model->position = Vector3(2.4f, 0.05f, 1.2f);
        model->rotation.y = 0.4f;
        root->add_child(std::move(model));
    }
}

// A log cabin of the given size; the house adds a chimney, lit windows and a stone footing.
void build_hut(Node3D* root, float w, float h, float d, bool house) {
    const MaterialPtr wood = shelter_wood();
    const float front = -d / 2.0f;
    add_mesh_part(root, "Hut", mesh_box({w, h, d}), wood, Vector3(0.0f, h / 2.0f, 0.0f));
    // Sits on the wall tops, its centre half its height above h, and overhangs the walls by 0.25
    // on each side.
    add_mesh_part(root, "Roof", mesh_prism({w + 0.5f, 1.2f, d + 0.5f}), shelter_roof(), Vector3(0.0f, h + 0.6f, 0.0f));
    add_mesh_part(root, "Door", mesh_box({0.9f, 1.5f, 0.12f}), dark_wood(), Vector3(0.0f, 0.75f, front - 0.05f));

    // corner logs and a sill log frame the walls so they read as built, not as one block
    const MaterialPtr log = pbr("shelter_log", "#78350f", 0.85f, "bark", 2.0f);
    const MeshPtr corner = mesh_cylinder(0.13f, 0.14f, h + 0.1f, 8);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            add_mesh_part(root, "CornerLog", corner, log, Vector3(sx * w / 2.0f, (h + 0.1f) / 2.0f, sz * d / 2.0f));
    // Its lower face is at 1.57 - 0.07 = 1.5, exactly the top of the door; change the two
    // together.
    add_mesh_part(root, "Lintel", mesh_box({1.2f, 0.14f, 0.16f}), log, Vector3(0.0f, 1.57f, front - 0.07f));
    add_mesh_part(root, "Step", mesh_box({1.3f, 0.12f, 0.5f}), log, Vector3(0.0f, 0.06f, front - 0.3f));
    add_mesh_part(root, "Handle", mesh_sphere(0.05f, 0.1f, 8, 4), plain("shelter_handle", "#a16207", 0.4f),
                  Vector3(0.3f, 0.8f, front - 0.13f));

    // Level 3 ends here; everything below belongs to the level 4 house.
    if (!house) return;
    const MaterialPtr stone = plain("shelter_chimney", "#475569", 0.9f);
    // The chimney's bottom is at h + 0.8, but at width 3.6 the roof under its centre is only about
    // h + 0.57 high. The stack fills that gap, from h - 0.1 up to h + 0.9.
    add_mesh_part(root, "Chimney", mesh_box({0.5f, 1.2f, 0.5f}), stone, Vector3(0.3f * w, h + 1.4f, 0.0f));
    // the stack goes down into the roof, so the chimney does not float over the slope
    add_mesh_part(root, "ChimneyStack", mesh_box({0.46f, 1.0f, 0.46f}), stone, Vector3(0.3f * w, h + 0.4f, 0.0f));
    add_mesh_part(root, "ChimneyCap", mesh_box({0.62f, 0.1f, 0.62f}), plain("shelter_chimney_cap", "#334155", 0.9f),
                  Vector3(0.3f * w, h + 2.05f, 0.0f));
    const MaterialPtr glass = plain("shelter_window", "#fde68a", 0.6f, "#f59e0b", 1.5f);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.28f * w;
        // Frame, pane and bars reach 0.05, 0.09 and 0.12 out from the wall. Keep that order, or a
        // nearer layer hides the next one.
        add_mesh_part(root, "WindowFrame", mesh_box({0.76f, 0.76f, 0.06f}), dark_wood(),
                      Vector3(x, 1.5f, front - 0.02f));
        MeshInstance3D* win =
            add_mesh_part(root, "Window", mesh_box({0.6f, 0.6f, 0.1f}), glass, Vector3(x, 1.5f, front - 0.04f));
        win->cast_shadow = false;
        add_mesh_part(root, "WindowBar", mesh_box({0.05f, 0.6f, 0.04f}), dark_wood(), Vector3(x, 1.5f, front - 0.1f));
        add_mesh_part(root, "WindowBar", mesh_box({0.6f, 0.05f, 0.04f}), dark_wood(), Vector3(x, 1.5f, front - 0.1f));
    }
    add_mesh_part(root, "Footing", mesh_box({w + 0.3f, 0.2f, d + 0.3f}),
                  pbr("shelter_footing", "#78716c", 0.9f, "noise", 2.0f), Vector3(0.0f, 0.05f, 0.0f));
}

}  // namespace

// The clamp keeps the table index valid for any level. Level 0 or 1 gives 12 kinds, level 3 gives
// 20 and level 4 gives 24.
int MainSurvival::_camp_storage_capacity() const {
    return CHEST_BASE_KINDS + CHEST_LEVEL_BONUS[std::clamp(shelter_level, 0, MAX_SHELTER_LEVEL)];
}

// Returns the shelter nearest the camp, or null when there is none in range. Nodes already queued
// for deletion are passed over, and on equal distance the first one found stays.
Node3D* MainSurvival::_get_camp_shelter() {
    const Vector3 camp(IslandTerrain::CAMP_POS.x, 0.0f, IslandTerrain::CAMP_POS.z);
    Node3D* best = nullptr;
    double best_dist = CAMP_SHELTER_SEARCH;
    for (Node3D* b : _buildings_of(BuildType::Shelter)) {
        if (b->is_queued_for_deletion()) continue;
        const double d = glm::distance(b->global_position(), camp);
        if (d < best_dist) {
            best = b;
            best_dist = d;
        }
    }
    return best;
}

// Reads shelter_level rather than taking a level, so the field must be right before a shelter is
// built. It only adds parts and clears none, so root should come in without an earlier look.
void MainSurvival::_build_shelter_visual(Node3D* root) {
    if (!root) return;
    if (shelter_level <= 1) build_emergency_tent(root);
    else if (shelter_level == 2) build_hide_tent(root);
    else if (shelter_level == 3) build_hut(root, 2.9f, 2.2f, 3.0f, false);
    else build_hut(root, 3.6f, 2.6f, 3.6f, true);
}

void MainSurvival::_apply_shelter_upgrade(int target_level) {
    // Exactly the next level is accepted: at level 1, target 3 is refused with a toast naming step
    // 2, and repeating level 1 is refused too.
    if (target_level != shelter_level + 1 || target_level > MAX_SHELTER_LEVEL) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Upgrade shelter harus berurutan (tahap %d dulu).", shelter_level + 1);
        _spawn_toast(buf, "#f87171");
        return;
    }
    // Raised before the respawn and the toast, since the look, the level's name and the chest
    // capacity all read it. It goes up even when no shelter stands near the camp.
    shelter_level = target_level;

    // Only the camp's own shelter takes the new look now; its record keeps its place and type.
    if (Node3D* old = _get_camp_shelter()) {
        // Place, turn and id are copied out now because old must not be touched once it is
        // removed.
        const Vector3 pos = old->position;
        const double rot = old->rotation.y;
        const uint64_t old_id = old->id();
        // Freed at once, so that the new one takes over its name and nothing finds two.
        if (Node* parent = old->parent()) parent->remove_child(old);
        const uint64_t new_id = _spawn_building_node("shelter", pos, rot)->id();
        // Without this the record would keep the id of a node that is gone.
        for (BuildingRecord& r : placed_buildings)
            if (r.node_id == old_id) r.node_id = new_id;
    }

    _play_sfx(SFX_FANFARE);
    char buf[160];
    std::snprintf(buf, sizeof buf, "Shelter naik ke tahap %d: %s! Kapasitas peti +%d slot.", shelter_level,
                  level_name(shelter_level), _camp_storage_capacity() - CHEST_BASE_KINDS);
    _spawn_toast(buf, "#34d399");
}

void MainSurvival::_sleep_in_shelter() {
    // Taken before the fade, so the night is judged by the shelter the player lay down in.
    const int s = shelter_level;
    // A death during the fade to black must not be slept through.
    _play_fade_transition(_while_playing([this, s] {
        // The clock jumps straight to 6.5 and the day goes up by one whatever the hour was.
        time_of_day = WAKE_HOUR;
        day_count += 1;
        auto_saved_today = false;

        _check_victory_conditions();
        // Tested after the day count has risen. A pending rescue ends the night here, with none of
        // the recovery, tiger attack or saving below.
        if (rescue_pending) {
            _trigger_victory();
            return;
        }
        // Called directly because a sleep does not pass through _on_new_day_morning, which does
        // this at midnight.
        _check_spoilage();

        // One hide mattress in the bag doubles the gains scaled by m; it is not used up here, and
        // more than one adds nothing.
        const int m = inventory.get("kasur_kulit") > 0 ? 2 : 1;
        const char* note = m == 2 ? " (Kasur Kulit: pulih 2x!)" : "";
        char buf[256];
        // Rain matters only up to level 1: no HP is gained, and the loss of 10 suhu is the same
        // with or without the mattress.
        if (s <= 1 && is_raining) {
            stamina = std::min(100.0, stamina + 25.0 * m);
            suhu = std::clamp(suhu - 10.0, 0.0, 100.0);
            std::snprintf(buf, sizeof buf, "Tidur di Tenda Darurat — hujan tembus! Stamina +%d saja.%s", 25 * m, note);
        } else if (s <= 1) {
            // The toast names the full gain, not what was left to fill: stamina 80 with the
            // mattress stops at 100 while the text says +100.
            stamina = std::min(100.0, stamina + 50.0 * m);
            hp = std::min(100.0, hp + 10.0 * m);
            std::snprintf(buf, sizeof buf, "Tidur di Tenda Darurat! Hari ke-%d dimulai (Stamina +%d, HP +%d)%s",
                          day_count, 50 * m, 10 * m, note);
        } else if (s == 2) {
            stamina = std::min(100.0, stamina + 75.0 * m);
            hp = std::min(100.0, hp + 20.0 * m);
            std::snprintf(buf, sizeof buf,
                          "Tidur di Tenda Kulit (tahan hujan)! Hari ke-%d dimulai (Stamina +%d, HP +%d)%s", day_count,
                          75 * m, 20 * m, note);
        } else if (s == 3) {
            stamina = 100.0;
            hp = std::min(100.0, hp + 30.0 * m);
            std::snprintf(buf, sizeof buf,
                          "Tidur di Pondok Kayu (berpintu, aman)! Hari ke-%d dimulai (Stamina 100, HP +%d)%s",
                          day_count, 30 * m, note);
        } else {
            stamina = 100.0;
            hp = 100.0;
            // Set, not added, so bonuses from several nights do not pile up.
            stamina_bonus_pool = 20.0;
            std::snprintf(buf, sizeof buf,
                          "Tidur di Rumah Kayu! Hari ke-%d dimulai (HP penuh, +20 stamina bonus pagi ini)%s", day_count,
                          note);
        }
        _spawn_toast(buf, "#38bdf8");
        slept_once = true;

        // The flag still holds the night the player lay down in: sleeping does not recompute it.
        if (is_blood_moon && s <= 2) {
            _spawn_wildlife(_tiger_spawn_count(2), "TIGER");
            _spawn_toast("Harimau menyerang camp saat kau tidur! (Shelter tahap 1-2 tidak berpintu)", "#ef4444");
        }

        _play_sfx(SFX_CRAFT);
        // Saved last, after the clock, recovery and slept_once have their morning values.
        save_world(true);
    }));
}
