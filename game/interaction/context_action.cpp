// The one action key: its branches in their fixed order, the first that applies acts and ends the press.
#include "engine/base/rng.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/world/harvest_node.h"
#include "game/world/island_terrain.h"
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

namespace {

// Seconds that must pass after a press before the next one is taken. The swing below is set
// shorter than this, so counted down at the same rate, one swing is over before another can begin.
constexpr double ACTION_COOLDOWN = 0.35;
constexpr double SWING_SECONDS = 0.24;
constexpr double HARVEST_HITSTOP = 0.03;
constexpr double PROBE_DISTANCE = 2.6;
constexpr double VESSEL_REACH = 3.4;
constexpr double SHIPWRECK_REACH = 5.5;
constexpr double TRACE_REACH = 3.2;
constexpr double GROUND_ITEM_REACH = 2.5;
constexpr double MERCHANT_REACH = 5.2;
constexpr double CAVE_DOOR_REACH = 3.4;
constexpr double HARVEST_REACH = 3.1;
// Used on trees and rocks only while the tool slot is empty. An equipped tool replaces it with its
// own power, even where that is lower than 15.
constexpr double BARE_HAND_POWER = 15.0;
constexpr double PICKING_POWER = 20.0;  // palms and bushes, whatever is in hand
constexpr double DEER_BONUS_CHANCE = 0.35;

// Decides which nodes take the tool's pick power. A kind that is neither "TREE" nor listed here is
// picked by hand at PICKING_POWER, so a new rock kind has to be added here to need a pick.
bool is_rock_kind(const std::string& kind) { return kind == "ROCK" || kind == "IRON_ROCK" || kind == "CRYSTAL_ROCK"; }

}  // namespace

// Without a visual the yaw is 0, so facing and water checks still work and look towards -z.
double MainSurvival::_player_yaw() const { return player_visual ? player_visual->rotation.y : 0.0; }

// Yaw 0 faces -z, as the avatar turns.
Vector3 MainSurvival::_player_facing() const {
    const double yaw = _player_yaw();
    // A level vector of length 1, so multiplying it by a distance gives a point exactly that far
    // ahead. A yaw of a quarter turn gives (-1, 0, 0).
    return Vector3(float(-std::sin(yaw)), 0.0f, float(-std::cos(yaw)));
}

bool MainSurvival::_facing_water() const {
    const Vector3 p = _player_pos();
    const Vector3 probe = p + _player_facing() * float(PROBE_DISTANCE);
    // The player's own spot counts as well as the point 2.6 ahead, so someone wading with their
    // face to the shore is still facing water.
    return _is_water_at(probe.x, probe.z) || _is_water_at(p.x, p.z);
}

// An absent slot gives an empty string, which callers treat as nothing equipped.
std::string MainSurvival::_equipped_in(const std::string& slot) const {
    auto it = equipped.find(slot);
    return it == equipped.end() ? std::string() : it->second;
}

bool MainSurvival::_has_fishing_rod() const {
    // A rod that is merely carried is enough; it need not be in the tool slot.
    return _equipped_in("tool") == "fishing_rod" || inventory.get("fishing_rod") > 0;
}

void MainSurvival::_perform_context_action() {
    // 1-2: a bite is pulled in at any time; everything else waits for the cooldown and uses it up
    if (is_fishing) {
        // Returns before the cooldown is looked at or restarted, so a bite can be answered
        // straight after the press that cast the line.
        _resolve_fishing_bite();
        return;
    }
    if (action_cooldown > 0.0) return;
    // Both timers start before any branch is tried, so a press that finds nothing to do still
    // swings the arm and still blocks the next one.
    action_cooldown = ACTION_COOLDOWN;
    swing_timer = SWING_SECONDS;

    // 3-6: vessels, the wreck, story traces
    if (_try_vessel_action()) return;
    if (shipwreck_node && glm::distance(_player_pos(), shipwreck_node->global_position()) < SHIPWRECK_REACH) {
        _loot_shipwreck();
        return;
    }
    // The pointer doubles as the test: null means nothing is in reach and the press moves on to
    // the next branch. The building rows below work the same way.
    if (Node3D* trace = _get_nearest_trace(TRACE_REACH)) {
        _interact_trace(trace);
        return;
    }

    // 7-9: ground items, the merchant, the cave doors
    if (Node3D* item = _get_nearest_ground_item(GROUND_ITEM_REACH)) {
        _pick_up_ground_item(item);
        return;
    }
    if (_try_merchant()) return;
    if (_try_cave_doors()) return;

    // 10-20: camp buildings, nearest first where the type can stand more than once
    if (_is_near_building("storage_chest", 3.0)) {
        Control* chest = get_node_as<Control>("UI/HUD/ChestPanel");
        // The chest panel is spared here so that the toggle below sees its real state. If it were
        // closed too, pressing the key at an open chest would open it again instead of closing it.
        _close_all_modals_except(chest);
        if (chest) chest->visible = !chest->visible;
        _mark_changed(CHANGED_CHEST);
        return;
    }
    // The order of these lines settles which building wins when several are in reach: a plot 2.9
    // away is used before a coop 1.0 away.
    if (Node3D* b = _get_nearest_building("farm_plot", 3.0)) return _interact_farm_plot(b);
    if (Node3D* b = _get_nearest_building("chicken_coop", 3.2)) return _interact_chicken_coop(b);
    if (Node3D* b = _get_nearest_building("compost_bin", 3.2)) return _interact_compost_bin(b);
    if (Node3D* b = _get_nearest_building("toilet", 3.2)) return _interact_toilet(b);
    if (Node3D* b = _get_nearest_building("salt_curing", 3.2)) return _interact_preserver(b, "salt_curing");
    if (Node3D* b = _get_nearest_building("smokehouse", 3.2)) return _interact_preserver(b, "smokehouse");
    if (Node3D* fire = _get_nearest_campfire(3.5)) return _interact_campfire(fire);
    if (Node3D* b = _get_nearest_building("signal_fire", 3.5)) return _interact_signal_fire(b);
    {
        const Vector3 p = _player_pos();
        // Only the level distance counts, so standing higher or lower at the lighthouse makes no
        // difference.
        if (std::hypot(p.x - IslandTerrain::LIGHTHOUSE_POS.x, p.z - IslandTerrain::LIGHTHOUSE_POS.z) < 4.5)
            return _try_upgrade_lighthouse();
    }
    if (_is_near_building("shelter", 3.2)) return _sleep_in_shelter();

    // 21-26: water, harvesting, grass, fishing
    if (_try_spring_water()) return;
    if (_try_sea_bath()) return;
    if (_try_sea_water()) return;
    // Runs before the grass and digging branch, so a sickle or spade held near a harvest node
    // strikes the node and cuts or digs nothing.
    if (_try_harvest()) return;
    if (_try_grass_or_dig()) return;
    // Ends the press whenever water is faced, so the dog, bow, strike and rain branches below are
    // reached only with dry ground both underfoot and ahead.
    if (_facing_water()) return _start_fishing();

    // 27-29: the dog, the bow, the strike; a bow without arrows falls through to the strike
    if (_try_feed_dog()) return;
    const std::string weapon = _equipped_in("weapon");
    if (weapon == "bamboo_bow" || weapon == "busur_emas") {
        if (inventory.get("arrow") >= 1) return _shoot_arrow();
        _spawn_toast("Kehabisan Anak Panah Batu! Rakit di menu Craft (C).", "#f87171");
    }
    if (_try_melee_strike()) return;

    // 30-31: rain water, relief in the bushes; otherwise the press only swung the arm
    if (_try_rain_water()) return;
    _try_relief_in_bushes();
}

// Branches 3 and 4: leave the vessel being sailed, or repair or board one nearby.
bool MainSurvival::_try_vessel_action() {
    // Must come before the search for a nearby vessel, or a press meant to get off would find the
    // vessel underfoot and board it again. Leaving only clears the sailing state; the vessel's
    // node is not touched.
    if (active_raft) {
        active_raft = nullptr;
        active_vessel_is_sailboat = false;
        if (raft_splash_fx) raft_splash_fx->emitting = false;
        _play_sfx(SFX_SPLASH);
        _spawn_toast("Turun dari kapal.", "#fef08a");
        return true;
    }
    Node3D* vessel = _get_nearest_vessel(VESSEL_REACH);
    if (!vessel) return false;
    const bool sailboat = _build_type_of(vessel) == "sailboat";
    if (variant_bool(vessel->get_prop("broken"))) {
        // The second repair material depends on the vessel: cloth for a sailboat, rope for a raft.
        const std::string material = sailboat ? "kain" : "tali";
        // The kit is tried first, so it is spent even when the wood and the other material are
        // also at hand.
        if (inventory.get("raft_repair_kit") >= 1) {
            _remove_item("raft_repair_kit", 1);
            vessel->set_prop("broken", false);
            _play_sfx(SFX_CRAFT);
            _spawn_toast("Kapal diperbaiki pakai Kit Perbaikan Rakit! Siap berlayar lagi.", "#34d399");
        } else if (inventory.get("wood") >= 3 && inventory.get(material) >= 1) {
            _remove_item("wood", 3);
            _remove_item(material, 1);
            vessel->set_prop("broken", false);
            _play_sfx(SFX_CRAFT);
            _spawn_toast("Kapal diperbaiki! Siap berlayar lagi.", "#34d399");
        } else {
            char buf[200];
            std::snprintf(buf, sizeof buf, "Kapal rusak! Perbaiki: Kit Perbaikan Rakit, atau 3 Kayu + 1 %s.",
                          ItemDB::name_of(material).c_str());
            _spawn_toast(buf, "#f87171");
        }
        // A broken vessel ends the press whether or not it could be repaired. Boarding it takes
        // another press after the repair.
        return true;
    }
    active_raft = vessel;
    active_vessel_is_sailboat = sailboat;
    vessel_warn_done = false;
    _play_sfx(SFX_SPLASH);
    char buf[160];
    std::snprintf(buf, sizeof buf, "Menaiki %s! Berlayar ke barat laut menuju Kapal Karam!",
                  sailboat ? "Perahu Layar" : "Rakit Bambu");
    _spawn_toast(buf, "#38bdf8");
    return true;
}

// Branch 8: the merchant trades by day only, 06:00 up to but not including 20:00.
bool MainSurvival::_try_merchant() {
    if (glm::distance(_player_pos(), IslandTerrain::MERCHANT_DOCK_POS) >= MERCHANT_REACH) return false;
    // Outside trading hours this refuses without a message, and the press goes on to the cave
    // doors and the branches after them.
    if (time_of_day < 6.0 || time_of_day >= 20.0) return false;
    Control* panel = get_node_as<Control>("UI/HUD/MerchantPanel");
    _close_all_modals_except(panel);
    if (panel) panel->visible = !panel->visible;
    return true;
}

// Branch 9: the passages act at the fade's mid-point, and only if the game is still being played then.
bool MainSurvival::_try_cave_doors() {
    const Vector3 p = _player_pos();
    // The height is taken from the ground at the entrance, because the reach below is measured in
    // all three dimensions.
    const Vector3 entrance(
        IslandTerrain::CAVE_ENTRANCE_POS.x,
        float(_ground_height_at(IslandTerrain::CAVE_ENTRANCE_POS.x, IslandTerrain::CAVE_ENTRANCE_POS.z)),
        IslandTerrain::CAVE_ENTRANCE_POS.z);
    const Vector3 exit = IslandTerrain::CAVE_INTERIOR_CENTER + Vector3(0.0f, 0.5f, 12.5f);
    if (glm::distance(p, entrance) < CAVE_DOOR_REACH) {
        _play_fade_transition(_while_playing([this] {
            // Arrival is 3.5 along z and 0.7 in height from the exit point, about 3.57 away. That
            // is just beyond the reach of 3.4, so at this spot the next press does not lead
            // straight out again.
            _place_player(IslandTerrain::CAVE_INTERIOR_CENTER + Vector3(0.0f, 1.2f, 9.0f));
            _play_sfx(SFX_NIGHT);
            _spawn_toast("Memasuki Gua Bawah Tanah! Waspada skeleton & slime!", "#a855f7");
            _spawn_cave_monsters(3);
        }));
        // The press is used up as soon as the fade starts; the move itself happens later, inside
        // the callback.
        return true;
    }
    if (glm::distance(p, exit) < CAVE_DOOR_REACH) {
        // The entrance is captured by value because the callback runs after this function has
        // returned and its locals are gone.
        _play_fade_transition(_while_playing([this, entrance] {
            // Puts the player about 3.42 from the entrance (1.2 up, 3.2 along z), barely outside
            // the reach of 3.4. An offset of 3.1 would give 3.32, within the door's reach at the
            // moment of arrival.
            _place_player(entrance + Vector3(0.0f, 1.2f, 3.2f));
            _play_sfx(SFX_PICKUP);
            _spawn_toast("Keluar kembali ke Pulau Utama.", "#34d399");
        }));
        return true;
    }
    return false;
}

void MainSurvival::_place_player(const Vector3& pos) {
    if (!player) return;
    player->position = pos;
    // Clears the speed, so a fall or run from the old place does not carry on at the new one.
    player->velocity = Vector3(0.0f);
}

namespace {

// The nearest node that can still be struck, strictly closer than max_dist, or null. Starting
// best_dist at the limit lets one comparison check both reach and nearness; on a tie the earlier
// child stays.
HarvestNode3D* nearest_harvest_node(const MainSurvival& game, double max_dist) {
    if (!game.resources_root) return nullptr;
    const Vector3 p = game._player_pos();
    HarvestNode3D* best = nullptr;
    double best_dist = max_dist;
    for (Node* child : game.resources_root->children()) {
        HarvestNode3D* node = dynamic_cast<HarvestNode3D*>(child);
        if (!node || node->is_depleted || node->is_queued_for_deletion()) continue;
        const double d = glm::distance(node->global_position(), p);
        if (d < best_dist) {
            best = node;
            best_dist = d;
        }
    }
    return best;
}

}  // namespace

// Branch 24: axes fell trees, picks break rocks, hands pick palms and bushes; the tamed deer finds extra.
bool MainSurvival::_try_harvest() {
    HarvestNode3D* node = nearest_harvest_node(*this, HARVEST_REACH);
    if (!node) return false;
    const std::string tool = _equipped_in("tool");
    // Null either because the slot is empty or because the item has no definition. The code below
    // tells the two apart: an empty slot keeps bare-hand power, an undefined item gets 18.
    const ItemDef* tool_def = tool.empty() ? nullptr : ItemDB::get(tool);
    double power = BARE_HAND_POWER;
    if (node->kind == "TREE") {
        _play_sfx(SFX_CHOP);
        if (!tool.empty()) power = tool_def ? tool_def->axe_power : 18.0;
    } else if (is_rock_kind(node->kind)) {
        _play_sfx(SFX_MINE);
        if (!tool.empty()) power = tool_def ? tool_def->pick_power : 18.0;
    } else {
        _play_sfx(SFX_PICKUP);
        power = PICKING_POWER;
    }
    hitstop_timer = HARVEST_HITSTOP;
    const HarvestDrops drops = node->harvest_hit(power);
    // Read after the hit, so the node must still exist when harvest_hit returns, even if that hit
    // used it up.
    const Vector3 popup_at = node->global_position() + Vector3(0.0f, 1.6f, 0.0f);
    for (const auto& [id, qty] : drops) {
        // Rolled separately for each kind of drop, and only with a tamed pet. A drop of 2 becomes
        // 3 on a roll of 0.20 and stays 2 on 0.35.
        const int bonus = (tamed_pet && Rng::global().randf() < DEER_BONUS_CHANCE) ? 1 : 0;
        const int total = qty + bonus;
        _add_item(id, total);
        char buf[160];
        std::snprintf(buf, sizeof buf, "+%d %s", total, ItemDB::name_of(id).c_str());
        _spawn_3d_popup(popup_at, buf, "#fef08a");
    }
    return true;
}

// Branch 25: a sickle cuts grass (sometimes with a worm in it), a spade digs for worms.
bool MainSurvival::_try_grass_or_dig() {
    const Vector3 p = _player_pos();
    // Standing in water refuses both tools, and the press goes on to the fishing branch.
    if (_is_water_at(p.x, p.z)) return false;
    const std::string tool = _equipped_in("tool");
    if (tool == "arit") {
        _play_sfx(SFX_CHOP);
        hitstop_timer = HARVEST_HITSTOP;
        _add_item("rumput", 1);
        _spawn_3d_popup(p + Vector3(0.0f, 1.6f, 0.0f), "+1 Rumput Serat", "#fef08a");
        // The grass is already granted; this roll only decides whether a worm comes with it.
        if (Rng::global().randf() < 0.25) {
            _add_item("cacing", 1);
            _spawn_toast("Potong rumput: +1 Rumput & +1 Cacing!", "#34d399");
        }
        return true;
    }
    if (tool == "sekop") {
        _play_sfx(SFX_MINE);
        hitstop_timer = HARVEST_HITSTOP;
        if (Rng::global().randf() < 0.6) {
            _add_item("cacing", 1);
            _spawn_toast("Gali tanah: menemukan +1 Cacing!", "#34d399");
        } else {
            _spawn_toast("Tanah keras — tidak ada cacing di sini.", "#fef08a");
        }
        // A dig that finds nothing still uses up the press.
        return true;
    }
    return false;
}
