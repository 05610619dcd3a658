// The prompt line that says what the action key would do here, and the ring around the thing it concerns.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/creatures/dog.h"
#include "game/items/item_db.h"
#include "game/world/harvest_node.h"
#include "game/world/island_terrain.h"
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <glm/geometric.hpp>
#include <string_view>

namespace {

constexpr double RING_SPIN = 0.05;  // radians per step, shown or not
constexpr double TWO_PI = 6.283185307179586;

// The buildings the prompt names, with how near each must be (strictly closer); the vessel slot
// takes rafts and sailboats alike.
enum BuildingSlot { VESSEL, CHEST, FARM, COOP, COMPOST, TOILET, SALT, SMOKE, CAMPFIRE, SIGNAL, BUILDING_SLOTS };
struct SlotRule {
    BuildType type;
    double reach;
};
// Takes the reach from the building's own definition, so changing it there moves the prompt's
// range with it.
SlotRule slot(BuildType t) { return {t, building_types::def(t).reach}; }
// Must stay in the order of BuildingSlot, since entries are found by position. The vessel slot
// holds the raft's type and reach, and sailboats are measured by that reach too.
const SlotRule SLOT_RULES[BUILDING_SLOTS] = {
    slot(BuildType::Raft),        slot(BuildType::StorageChest), slot(BuildType::FarmPlot),
    slot(BuildType::ChickenCoop), slot(BuildType::CompostBin),   slot(BuildType::Toilet),
    slot(BuildType::SaltCuring),  slot(BuildType::Smokehouse),   slot(BuildType::Campfire),
    slot(BuildType::SignalFire),
};
const double SHELTER_REACH = building_types::def(BuildType::Shelter).reach;  // any shelter at this distance or closer

// What one walk over the buildings found.
struct NearBuildings {
    // Null means no building of that slot was close enough, and that is how the rows test it. The
    // pointers are borrowed from the scene and serve for the current step only.
    Node3D* nearest[BUILDING_SLOTS] = {};
    double dist[BUILDING_SLOTS] = {};
    bool shelter = false;
};

// The shelter levels' names, as the shelter shows them.
const char* const SHELTER_NAMES[] = {"Tenda Darurat", "Tenda Kulit", "Pondok Kayu", "Rumah Kayu"};

// Gives a pointer to the text stored in the property, or null if it holds another type. Nothing is
// copied, so the pointer must not be kept past a change to that property.
const std::string* prop_text(const Node* n, const char* key) { return std::get_if<std::string>(&n->get_prop(key)); }

// Fills every slot in one pass so that the rows need no searches of their own. Positions are
// compared relative to the container, which spares working out a world position for each building.
NearBuildings scan_buildings(const MainSurvival& g, const Node3D* root, Vector3 p) {
    NearBuildings near;
    // Each distance starts at the slot's reach, so the test for a nearer building also rejects
    // those out of range. One exactly at the reach is not taken.
    for (int i = 0; i < BUILDING_SLOTS; i++) near.dist[i] = SLOT_RULES[i].reach;
    if (!root) return near;
    const Vector3 local = p - root->global_position();  // the container is never turned
    for (const Node3D* b : g._buildings_of(BuildType::Shelter))
        if (!b->is_queued_for_deletion() && glm::distance(b->position, local) <= SHELTER_REACH) near.shelter = true;
    // Each slot keeps the first strictly nearest in container order; rafts and sailboats share
    // one, so those two lists are merged back into container order.
    for (int s = 0; s < BUILDING_SLOTS; s++) {
        // The strict comparison keeps the earlier of two buildings at equal distance, so the
        // chosen one does not flicker between them from step to step.
        auto consider = [&](const std::vector<Node3D*>& list) {
            for (Node3D* b : list) {
                if (b->is_queued_for_deletion()) continue;
                const double d = glm::distance(b->position, local);
                if (d < near.dist[s]) {
                    near.nearest[s] = b;
                    near.dist[s] = d;
                }
            }
        };
        if (s != VESSEL) {
            consider(g._buildings_of(SLOT_RULES[s].type));
            continue;
        }
        const std::vector<Node3D*>& rafts = g._buildings_of(BuildType::Raft);
        const std::vector<Node3D*>& boats = g._buildings_of(BuildType::Sailboat);
        // With only one kind of vessel present its list is already in the right order, and the
        // slower walk over the whole container is skipped.
        if (rafts.empty() || boats.empty()) {
            consider(rafts.empty() ? boats : rafts);
            continue;
        }
        for (int i = 0; i < root->child_count(); i++) {
            Node3D* b = dynamic_cast<Node3D*>(root->child(i));
            const std::string* type = b ? prop_text(b, "build_type") : nullptr;
            // The walk meets every kind of child, so anything that is not a raft or sailboat, or
            // is about to be deleted, is dropped before measuring.
            if (!type || b->is_queued_for_deletion() || (*type != "raft" && *type != "sailboat")) continue;
            const double d = glm::distance(b->position, local);
            if (d < near.dist[s]) {
                near.nearest[s] = b;
                near.dist[s] = d;
            }
        }
    }
    return near;
}

// The first harvest node in container order that can still be struck and is within reach. The
// container is never turned or scaled, so its children's places are its origin plus their position:
// this walk runs every step over every node of the island.
HarvestNode3D* first_harvest_node(const Node3D* root, Vector3 p, double reach) {
    if (!root) return nullptr;
    const Vector3 local = p - root->global_position();
    // Squared once here so that no square root is needed per node: a reach of 3.1 is compared as
    // 9.61.
    const float reach2 = float(reach * reach);
    for (int i = 0; i < root->child_count(); i++) {
        // the reach first: it turns down nearly every node without asking its type
        Node* child = root->child(i);
        if (!child->is_3d()) continue;
        const Vector3 d = static_cast<const Node3D*>(child)->position - local;
        // Written as a negated "less than" so that a position that is not a number is rejected
        // too, since any comparison with it is false.
        if (!(glm::dot(d, d) < reach2)) continue;
        // The costly type check is left for the few nodes that passed the distance test.
        HarvestNode3D* node = dynamic_cast<HarvestNode3D*>(child);
        if (node && !node->is_depleted && !node->is_queued_for_deletion()) return node;
    }
    return nullptr;
}

// The same pick as the strike's (container order, living, untamed, strictly within reach), done on
// container-relative positions: the creature containers are never moved, and a full world transform
// per creature per step would cost more than everything else here.
Animal3D* first_wildlife_near(const MainSurvival& g, Vector3 p, double reach) {
    const Node3D* root = g.animals_root;
    if (!root) return nullptr;
    const Vector3 local = p - root->global_position();
    const float reach2 = float(reach * reach);
    // The lookup only narrows the candidates; the exact distance is still tested for each below.
    // Its order decides which creature wins, because the first match is returned, not the nearest.
    for (Animal3D* a : g._creatures_near(p, reach)) {
        if (!a->is_alive() || a->is_tamed) continue;
        const Vector3 d = a->position - local;
        if (glm::dot(d, d) < reach2) return a;
    }
    return nullptr;
}

// Takes the first living wild chicken within reach in container order. Chickens that are not wild
// are passed over, so kept ones never bring up the attack line.
Chicken3D* first_wild_chicken_near(const Node3D* root, Vector3 p, double reach) {
    if (!root) return nullptr;
    const Vector3 local = p - root->global_position();
    const float reach2 = float(reach * reach);
    for (int i = 0; i < root->child_count(); i++) {
        Chicken3D* c = dynamic_cast<Chicken3D*>(root->child(i));
        if (!c || !c->wild || !c->is_alive()) continue;
        const Vector3 d = c->position - local;
        if (glm::dot(d, d) < reach2) return c;
    }
    return nullptr;
}

// Any kind not named here falls to the last line, the one for bushes. A new kind of tree or rock
// needs its own row or it will be described as berries.
const char* harvest_verb(const std::string& kind) {
    if (kind == "TREE") return "Tebang Pohon";
    if (kind == "PALM") return "Petik Kelapa";
    if (kind == "ROCK") return "Tambang Batu";
    if (kind == "IRON_ROCK") return "Tambang Bijih Besi";
    if (kind == "CRYSTAL_ROCK") return "Tambang Kristal Gua";
    return "Petik Beri, Serat & Bibit";
}

// The line being chosen and what the ring should mark; formatting goes into a buffer on the stack.
struct Prompt {
    // Since text may point into this buffer, a Prompt is handed on by reference; a copy would
    // still point at the original's buffer.
    char buf[320];
    const char* text = nullptr;
    Node3D* target = nullptr;
    float lift = 0.0f;

    // Stores the pointer, not the characters, so the string has to live until _set_prompt has
    // copied it. The constant true lets a row choose its text and report success in one return.
    bool say(const char* fixed) {
        text = fixed;
        return true;
    }
    bool format(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, fmt);
        // Writes at most the buffer's size and ends the text with a null, so an overlong line is
        // cut short instead of running past the end.
        std::vsnprintf(buf, sizeof buf, fmt, args);
        va_end(args);
        text = buf;
        return true;
    }
    // Optional for a row. One that never calls it, such as the merchant's, shows its text with no
    // ring.
    void aim(Node3D* node, float up) {
        target = node;
        lift = up;
    }
};

// Rows 1-11: a cast, a vessel under way, the merchant, the cave doors, vessels, the wreck, traces, ground items.
bool arrival_rows(MainSurvival& g, Prompt& out, Vector3 p, const NearBuildings& near) {
    if (g.is_fishing)
        return out.format(
            "[TEKAN AKSI / E] Tarik Pancing saat bilah di zona HIJAU! (%s)",
            g.is_fishing_baited ? "Umpan cacing: 2x cepat, bisa TUNA" : "Tanpa umpan: lambat, Makerel saja");
    if (g.active_raft)
        return out.format("Mengemudikan %s • [AKSI / E] Turun dari Kapal",
                          g.active_vessel_is_sailboat ? "Perahu Layar" : "Rakit Bambu");
    // The same distance and hours as the merchant branch of the action key: 19.9 still offers the
    // trade, 20.0 does not. A change to one has to be made in both.
    if (glm::distance(p, IslandTerrain::MERCHANT_DOCK_POS) < 5.2f && g.time_of_day >= 6.0 && g.time_of_day < 20.0)
        return out.say("[AKSI / E] Barter dengan Pedagang Pesisir di Dermaga");
    const Vector3 door = IslandTerrain::CAVE_ENTRANCE_POS;
    // Built the same way as for the action key, with the ground's height, so the prompt and the
    // door measure from one point.
    const Vector3 entrance(door.x, float(g._ground_height_at(door.x, door.z)), door.z);
    if (glm::distance(p, entrance) < 3.4f) return out.say("[AKSI / E] Masuk Gua Bawah Tanah (Kristal & Emas)");
    if (glm::distance(p, IslandTerrain::CAVE_INTERIOR_CENTER + Vector3(0.0f, 0.5f, 12.5f)) < 3.4f)
        return out.say("[AKSI / E] Keluar dari Gua Bawah Tanah");

    if (Node3D* vessel = near.nearest[VESSEL]) {
        const std::string* type = prop_text(vessel, "build_type");
        const bool sailboat = type && *type == "sailboat";
        out.aim(vessel, 0.2f);
        if (variant_bool(vessel->get_prop("broken")))
            return out.format("[AKSI / E] Perbaiki Kapal Rusak (3 Kayu + 1 %s)", sailboat ? "Kain" : "Tali");
        return out.format("[AKSI / E] Naiki %s", sailboat ? "Perahu Layar" : "Rakit Bambu");
    }
    if (g.shipwreck_node && glm::distance(p, g.shipwreck_node->global_position()) < 5.5f) {
        out.aim(g.shipwreck_node, 0.5f);
        // If wreck_loot_day is 4, the line says to come back during day 4 and offers the wreck
        // again from day 5.
        return out.say(g.wreck_loot_day >= g.day_count ? "Kapal Karam sudah dijarah hari ini — kembali besok."
                                                       : "[AKSI / E] Jarah Kapal Karam (besi, kain, kaleng, kaca...)");
    }
    if (Node3D* trace = g._get_nearest_trace(3.2)) {
        out.aim(trace, 0.15f);
        const std::string* id = prop_text(trace, "trace_id");
        // A trace without a text id becomes an empty view, matches none of the special cases and
        // gets the general line at the end.
        const std::string_view trace_id = id ? std::string_view(*id) : std::string_view();
        const bool hp_read = std::find(g.traces_found.begin(), g.traces_found.end(), "hp") != g.traces_found.end();
        // Once "hp" is among the found traces this row no longer applies, and the trace is
        // announced by the general line.
        if (trace_id == "hp" && !hp_read) return out.say("[AKSI / E] Baca HP Darma (butuh 1 Baterai)");
        if (trace_id == "peti_emas") return out.say("[AKSI / E] Buka Peti Emas Darma (+5 Emas) — AWAS NAGA!");
        if (trace_id == "radio") return out.say("[AKSI / E] Putar Radio Darma (bisa diputar ulang)");
        return out.say("[AKSI / E] Baca Jejak Darma");
    }
    if (Node3D* item = g._get_nearest_ground_item(2.5)) {
        out.aim(item, 0.15f);
        const std::string* id = prop_text(item, "item_id");
        const std::string name = ItemDB::name_of(id ? std::string_view(*id) : std::string_view());
        // The name is copied into the prompt's buffer here, so it does not matter that the local
        // string ends with this function.
        return out.format("[AKSI / E] Ambil %.*s dari tanah", int(name.size()), name.data());
    }
    return false;
}

// Row 13: what the plot needs next, or how far it has grown.
bool farm_row(MainSurvival& g, Prompt& out, Node3D* plot) {
    const std::string* crop_ref = prop_text(plot, "crop");
    const std::string_view crop = crop_ref ? std::string_view(*crop_ref) : std::string_view();
    if (!variant_bool(plot->get_prop("planted"))) {
        const std::string seed = g._choose_seed_to_plant();
        if (seed.empty()) return out.say("[AKSI / E] Tanam di Petak Kebun (butuh Benih Sayur)");
        // A view into seed, which must therefore outlive it; cutting the prefix moves the view and
        // leaves seed whole.
        std::string_view seed_crop = seed;
        // The prefix is six characters long, so "benih_abc" is looked up as "abc". An id without
        // it is used unchanged.
        if (seed_crop.substr(0, 6) == "benih_") seed_crop.remove_prefix(6);
        const std::string name = ItemDB::name_of(seed_crop);
        return out.format("[AKSI / E] Tanam %.*s (butuh 1 Air Tawar)", int(name.size()), name.data());
    }
    if (g._garden_is_ready(plot)) {
        const std::string name = crop.empty() ? std::string("Umbi Kebun") : ItemDB::name_of(crop);
        return out.format("[AKSI / E] Panen %.*s!", int(name.size()), name.data());
    }
    // A plot with no crop id shows its growth as a percentage with the fraction dropped, so 62.9
    // reads as 62%.
    if (crop.empty()) return out.format("Kebun Tumbuh (%d%%)...", int(variant_real(plot->get_prop("growth"))));
    const bool fertilized = variant_bool(plot->get_prop("fertilized"));
    const std::string name = ItemDB::name_of(crop);
    // Planted on day 4 and seen on day 5, the crop reads 1/3, or 1/2 if fertilized. These numbers
    // are for display only and do not decide the harvest.
    return out.format("%.*s tumbuh (%d/%d hari)%s", int(name.size()), name.data(),
                      g.day_count - variant_int(plot->get_prop("plant_day")), fertilized ? 2 : 3,
                      fertilized ? " — dipupuk" : " — [E] pupuk kalau punya");
}

// Rows 17-18: the preserver's own status line, asked for again only when its state or the day changed.
bool preserver_row(MainSurvival& g, Prompt& out, Node3D* node, const std::string& kind, int row) {
    MainSurvival::PromptCache& c = g.prompt_cache;
    const std::string* input = prop_text(node, "input");
    const std::string_view held = input ? std::string_view(*input) : std::string_view();
    const int ready_day = variant_int(node->get_prop("ready_day"));
    // Everything the kept text is taken to depend on is compared here. If the status line came to
    // depend on something else, that value would have to join this test, or an old line would stay
    // on screen.
    if (c.row != row || c.node_id != node->id() || c.a != g.day_count || c.b != ready_day || c.input != held) {
        c.row = row;
        c.node_id = node->id();
        c.a = g.day_count;
        c.b = ready_day;
        // Copied, because held only views the node's property and could not be compared with a
        // later value once that property had changed.
        c.input.assign(held);
        c.text = g._preserver_status_text(node, kind);
    }
    out.aim(node, 0.15f);
    return out.say(c.text.c_str());
}

// Row 22: the next stage and its materials, worked out again only when the stage moves.
bool lighthouse_row(MainSurvival& g, Prompt& out) {
    // Stage 3 is the last, so there is no next cost to ask for; stages 0 to 2 go on below.
    if (g.lighthouse_stage >= 3) return out.say("Mercusuar tahap 3 — lampunya menyala penuh!");
    MainSurvival::PromptCache& c = g.prompt_cache;
    constexpr int ROW = 22;
    // The preserver rows share this cache and keep the day in the same field that holds the stage
    // here. Without the row number, day 2 at a preserver could pass for stage 2 and show the wrong
    // text.
    if (c.row != ROW || c.a != g.lighthouse_stage) {
        const int next = g.lighthouse_stage + 1;
        std::string cost;
        for (const auto& [id, qty] : g._lighthouse_stage_cost(next)) {
            if (!cost.empty()) cost += ", ";
            // Holds one material at a time, and a longer entry is cut off. The joined list grows
            // freely and is limited only by the line buffer below.
            char part[96];
            const std::string name = ItemDB::name_of(id);
            std::snprintf(part, sizeof part, "%.*s x%d", int(name.size()), name.data(), qty);
            cost += part;
        }
        char line[320];
        std::snprintf(line, sizeof line, "[AKSI / E] Perbaiki Mercusuar tahap %d (%s)", next, cost.c_str());
        c.row = ROW;
        c.node_id = 0;
        c.a = g.lighthouse_stage;
        c.text = line;
    }
    return out.say(c.text.c_str());
}

// Rows 12-23: the camp's buildings, the lighthouse, the shelter.
bool camp_rows(MainSurvival& g, Prompt& out, Vector3 p, const NearBuildings& near) {
    if (Node3D* chest = near.nearest[CHEST]) {
        out.aim(chest, 0.15f);
        return out.say("[AKSI / E] Buka Peti Penyimpanan Kayu");
    }
    if (Node3D* plot = near.nearest[FARM]) {
        out.aim(plot, 0.15f);
        return farm_row(g, out, plot);
    }
    if (Node3D* coop = near.nearest[COOP]) {
        out.aim(coop, 0.15f);
        return out.format("[AKSI / E] Kandang Ayam (%d/3 ekor)%s", variant_int(coop->get_prop("count")),
                          g.inventory.get("cacing") > 0 ? " — beri cacing untuk +1 telur" : "");
    }
    if (Node3D* bin = near.nearest[COMPOST]) {
        out.aim(bin, 0.15f);
        return out.format("[AKSI / E] Tong Kompos (%d kotoran, %d pupuk siap)", variant_int(bin->get_prop("waste")),
                          variant_int(bin->get_prop("fertilizer")));
    }
    if (Node3D* toilet = near.nearest[TOILET]) {
        out.aim(toilet, 0.15f);
        return out.say("[AKSI / E] Buang Air di Jamban (+15 higienitas)");
    }
    // Made once and reused, because preserver_row takes a std::string and a literal would build a
    // new one on every step spent beside a barrel or smokehouse.
    static const std::string SALT_KIND = "salt_curing", SMOKE_KIND = "smokehouse";
    if (Node3D* barrel = near.nearest[SALT]) return preserver_row(g, out, barrel, SALT_KIND, 17);
    if (Node3D* smoke = near.nearest[SMOKE]) return preserver_row(g, out, smoke, SMOKE_KIND, 18);
    if (Node3D* fire = near.nearest[CAMPFIRE]) {
        out.aim(fire, 0.2f);
        // An unlit fire offers the two ways of lighting it; the remaining fuel is asked for only
        // when it burns.
        if (!g._is_campfire_lit(fire))
            return out.say("[AKSI / E] Nyalakan Api (Korek x1) / Gesek Kayu (Kayu x2, 10 dtk)");
        return out.format("[AKSI / E] Tambah Kayu ke Api (sisa %.1f jam)", g._campfire_fuel(fire));
    }
    if (Node3D* signal = near.nearest[SIGNAL]) {
        out.aim(signal, 0.2f);
        return out.say(variant_bool(signal->get_prop("lit")) ? "Api Sinyal menyala terang!"
                                                             : "[AKSI / E] Nyalakan Api Sinyal (Korek x1)");
    }
    const Vector3 lh = IslandTerrain::LIGHTHOUSE_POS;
    // Height is ignored, with the same 4.5 limit as the action key uses here.
    if (std::hypot(p.x - lh.x, p.z - lh.z) < 4.5) return lighthouse_row(g, out);
    if (near.shelter)
        return out.format("[AKSI / E] Tidur di %s (tahap %d) hingga pagi",
                          SHELTER_NAMES[std::clamp(g.shelter_level, 1, 4) - 1], g.shelter_level);
    return false;
}

// Rows 24-34: water, companions and creatures, harvest nodes, tools, the sea, rain, relief, the key list.
const char* creature_text(const MainSurvival& g, const Animal3D& a) {
    // Once a pet is tamed, deer drop through to the general attack line, because the offer to tame
    // one no longer applies.
    if (a.species == "DEER" && !g.tamed_pet) return "[AKSI / E] Berburu Rusa  |  [PAKAI Buah Beri] Jinakkan Rusa!";
    if (a.species == "DRAGON") return "[AKSI / E] Serang NAGA GUA (kuat! Jongkok + jubah untuk selinap)";
    return a.species == "TIGER" ? "[AKSI / E] Serang Harimau Kirau" : "[AKSI / E] Serang Satwa";
}

// The last group, which always ends by choosing a text, so the prompt is never left unset when the
// two groups before it decline.
bool land_rows(MainSurvival& g, Prompt& out, Vector3 p) {
    const Vector3 spring = IslandTerrain::SPRING_POS;
    // The spring's height is read from the ground, since the distance is measured in three
    // dimensions.
    if (glm::distance(p, Vector3(spring.x, float(g._ground_height_at(spring.x, spring.z)), spring.z)) < 3.5f)
        return out.say("[AKSI / E] Isi Air Tawar di Mata Air (Mandi: Higienitas 100)");
    if (g.dog && g.dog->is_alive() && glm::distance(g.dog->global_position(), p) < 2.2f)
        return out.format("[AKSI / E] Beri Makan Anjing (1 daging/ikan) — %s",
                          g.dog->mode == "follow" ? "mengikutimu" : "pulang ke camp, lapar");
    // Wild chickens are looked for before other creatures, so one in reach is named even if a
    // tiger stands closer.
    if (Chicken3D* chicken = first_wild_chicken_near(g.critters_root, p, 3.8)) {
        out.aim(chicken, 0.1f);
        return out.say("[AKSI / E] Serang Ayam Liar (daging ayam) | Jebakan Ayam menangkapnya hidup");
    }
    if (Animal3D* creature = first_wildlife_near(g, p, 3.8)) {
        out.aim(creature, 0.1f);
        return out.say(creature_text(g, *creature));
    }
    if (HarvestNode3D* node = first_harvest_node(g.resources_root, p, 3.1)) {
        out.aim(node, 0.1f);
        return out.format("[AKSI / E] %s", harvest_verb(node->kind));
    }
    // Worked out once because the tool, sea, rain and relief rows all depend on it.
    const bool standing_in_water = g._is_water_at(p.x, p.z);
    const std::string tool = g._equipped_in("tool");
    if (!standing_in_water && tool == "arit")
        return out.say("[AKSI / E] Potong Rumput (Arit) — Rumput + kadang Cacing");
    if (!standing_in_water && tool == "sekop") return out.say("[AKSI / E] Gali Tanah (Sekop) — Cari Cacing");
    if (g._facing_water()) {
        // Bathing is offered only in the water and below 80. At 80 or above the same spot offers
        // fishing with a rod, or sea water without one.
        if (standing_in_water && g.higienitas < 80.0) return out.say("[AKSI / E] Mandi di Laut (Higienitas 80)");
        if (g._has_fishing_rod())
            return out.format("[AKSI / E] Memancing Ikan%s",
                              g.inventory.get("cacing") > 0 ? " (pakai umpan cacing)" : " (tanpa umpan)");
        return out.say("[AKSI / E] Ambil Air Laut (masak di api jadi air tawar/garam)");
    }
    // Reaching this line already means the player is on dry ground, since _facing_water is also
    // true for the player's own spot.
    if (g.is_raining && !standing_in_water)
        return out.say("[AKSI / E] Mandi Hujan (Higienitas 100) + Tampung Air Hujan");
    const Vector3 camp = IslandTerrain::CAMP_POS;
    // Needs more than 10 units of level distance from the camp and something left to gain: at a
    // higienitas of 100 the key list is shown instead.
    if (!standing_in_water && std::hypot(p.x - camp.x, p.z - camp.z) > 10.0 && g.higienitas < 100.0)
        return out.say("[AKSI / E] Buang Air di Semak (+10 higienitas)");
    return out.say("[I] Tas • [C] Craft • [M] Peta Dunia • [J] Codex • Dermaga Pedagang di Selatan");
}

}  // namespace

void MainSurvival::_set_prompt(const char* text) {
    // Looked up until the label is found and then kept, so later steps do not search the scene
    // tree by path.
    if (!lbl_prompt) {
        lbl_prompt = get_node_as<Label>("UI/HUD/LblPrompt");
        if (lbl_prompt) lbl_prompt->text.reserve(256);  // every prompt fits without growing it
    }
    // Compared before assigning, so an unchanged prompt is not written again on every step. The
    // text must not be null, because comparing a string with a null pointer is undefined.
    if (lbl_prompt && lbl_prompt->text != text) lbl_prompt->text.assign(text);
}

// Stage 24 of the update. The cases keep their own order, which differs from the action key's here and there.
void MainSurvival::_update_context_prompt_and_target_lock() {
    if (target_lock_ring) {
        // Hidden at the start of each step and shown again only if a row aims it, so the ring
        // cannot stay behind on a thing the player has left.
        target_lock_ring->visible = false;
        // The remainder keeps the angle within one turn, so it does not grow until adding 0.05 is
        // lost in a float's precision. A full turn takes about 126 steps.
        target_lock_ring->rotation.y = float(std::fmod(double(target_lock_ring->rotation.y) + RING_SPIN, TWO_PI));
    }
    // Lives on the stack until the end of this function, so text that points into its buffer is
    // still valid when _set_prompt copies it.
    Prompt out;
    const Vector3 p = _player_pos();
    // One walk over the buildings serves every row that names one, the vessels included.
    const NearBuildings near = scan_buildings(*this, buildings_root, p);
    // The groups run in order and stop at the first that answers true, so the searches for
    // creatures and harvest nodes are made only when nothing earlier applied.
    if (!arrival_rows(*this, out, p, near) && !camp_rows(*this, out, p, near)) land_rows(*this, out, p);
    _set_prompt(out.text);
    // The text is set even without a ring; the ring needs both its own node and a row that aimed
    // at something.
    if (out.target && target_lock_ring) {
        target_lock_ring->position = out.target->global_position() + Vector3(0.0f, out.lift, 0.0f);
        target_lock_ring->visible = true;
    }
}
