// Reading the save file over a fresh world. Every key is checked before it is applied: a bad value
// takes its default (or is clamped into its range), and each correction writes one console line.
#include "engine/base/data_dir.h"
#include "engine/base/json_depth.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "game/cooking/v2_cooking.h"
#include "game/core/main_survival.h"
#include "game/core/save_tables.h"
#include "game/creatures/animal.h"
#include "game/creatures/dog.h"
#include "game/items/item_db.h"
#include "game/world/world_box.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

// The reader keeps the file's key order, so the bag and the chest list their kinds as written.
using ojson = nlohmann::ordered_json;
using namespace save_file;

namespace {

constexpr int WHOLE_LIMIT = 1000000000;  // far above any count or day, far below int overflow
static_assert(WHOLE_LIMIT == ItemCounts::MAX_COUNT, "a saved count is capped where the bag and the chest cap it");
// A real save nests three levels (the buildings' records in their list); a few more leave room for
// a hand-edited stray list, and nothing deeper ever reaches the parser or the correction lines.
constexpr int MAX_SAVE_DEPTH = 8;
const char* const EQUIP_SLOTS[] = {"head", "body", "weapon", "tool", "bag", "feet"};

void correction(const std::string& what) { log_line("Save", what); }

std::string shown(const ojson& v) {
    std::string s = v.dump(-1, ' ', false, ojson::error_handler_t::replace);
    return s.size() > 48 ? s.substr(0, 45) + "..." : s;
}

std::string number_text(double x) { return shown(ojson(x)); }

// ---- single values: each gives a usable value and says when it had to correct one ------------

bool read_flag(const ojson& v, const std::string& label, bool def) {
    if (v.is_boolean()) return v.get<bool>();
    correction(label + " " + shown(v) + " is not true or false; using " + (def ? "true" : "false"));
    return def;
}

double read_real(const ojson& v, const std::string& label, double def, double lo, double hi, bool hi_open = false) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        correction(label + " " + shown(v) + " is not a number; using " + number_text(def));
        return def;
    }
    const double x = v.get<double>();
    const double top = hi_open ? std::nextafter(hi, lo) : hi;
    if (x >= lo && x <= top) return x;
    const double fixed = std::clamp(x, lo, top);
    correction(label + " " + shown(v) + " lies outside " + number_text(lo) + (hi_open ? "..<" : "..") +
               number_text(hi) + "; using " + number_text(fixed));
    return fixed;
}

// Numbers arrive as reals; counts, days and levels keep their whole part.
int read_whole(const ojson& v, const std::string& label, int def, int lo, int hi) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        correction(label + " " + shown(v) + " is not a number; using " + std::to_string(def));
        return def;
    }
    const double x = std::trunc(v.get<double>());
    if (x >= lo && x <= hi) return int(x);
    const int fixed = x < lo ? lo : hi;
    correction(label + " " + shown(v) + " lies outside " + std::to_string(lo) + ".." + std::to_string(hi) +
               "; using " + std::to_string(fixed));
    return fixed;
}

std::string world_box_text() {
    char buf[160];
    std::snprintf(buf, sizeof buf, "x %g..%g, y %g..%g, z %g..%g", world_box::MIN_X, world_box::MAX_X, world_box::MIN_Y,
                  world_box::MAX_Y, world_box::MIN_Z, world_box::MAX_Z);
    return buf;
}

bool read_position(const ojson& v, const std::string& label, Vector3& out) {
    if (!(v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const ojson& e) { return e.is_number(); }))) {
        correction(label + " " + shown(v) + " is not three numbers; using the default");
        return false;
    }
    const double x = v[0].get<double>(), y = v[1].get<double>(), z = v[2].get<double>();
    if (!world_box::holds(x, y, z)) {
        correction(label + " " + shown(v) + " lies outside the world (" + world_box_text() + "); using the default");
        return false;
    }
    out = Vector3(float(x), float(y), float(z));
    return true;
}

bool is_preservable(const std::string& id) { return ItemDB::is_meat_or_fish(id); }

bool is_crop(const std::string& id) {
    return std::find(ItemDB::CROP_IDS.begin(), ItemDB::CROP_IDS.end(), id) != ItemDB::CROP_IDS.end();
}

// ---- the keys of the top-level object ---------------------------------------------------------

class SaveReader {
public:
    explicit SaveReader(const ojson& root) : root_(root) {}

    const ojson* find(const char* key) const {
        auto it = root_.find(key);
        return it == root_.end() ? nullptr : &*it;
    }
    static std::string label(const char* key) { return std::string("\"") + key + "\""; }

    bool flag(const char* key, bool def) const {
        const ojson* v = find(key);
        return v ? read_flag(*v, label(key), def) : def;
    }
    double real(const char* key, double def, double lo, double hi, bool hi_open = false) const {
        const ojson* v = find(key);
        return v ? read_real(*v, label(key), def, lo, hi, hi_open) : def;
    }
    int whole(const char* key, int def, int lo, int hi = WHOLE_LIMIT) const {
        const ojson* v = find(key);
        return v ? read_whole(*v, label(key), def, lo, hi) : def;
    }
    Vector3 position(const char* key, Vector3 def) const {
        const ojson* v = find(key);
        Vector3 p = def;
        if (v && !read_position(*v, label(key), p)) p = def;
        return p;
    }
    const ojson* object(const char* key) const {
        const ojson* v = find(key);
        if (!v || v->is_object()) return v;
        correction(label(key) + " " + shown(*v) + " is not an object; using an empty one");
        return nullptr;
    }
    const ojson* array(const char* key) const {
        const ojson* v = find(key);
        if (!v || v->is_array()) return v;
        correction(label(key) + " " + shown(*v) + " is not a list; using an empty one");
        return nullptr;
    }

    // A map of known item ids to whole numbers of at least 1 (a count, or a day).
    void item_numbers(const char* key, const std::function<void(const std::string&, int)>& put) const {
        const ojson* obj = object(key);
        if (!obj) return;
        for (const auto& [id, v] : obj->items()) {
            const std::string where = label(key) + " entry \"" + id + "\"";
            if (!ItemDB::has(id)) {
                correction(where + " is not a known item; dropped");
                continue;
            }
            if (!v.is_number() || !std::isfinite(v.get<double>()) || std::trunc(v.get<double>()) < 1) {
                correction(where + " " + shown(v) + " is not a number of at least 1; dropped");
                continue;
            }
            const double n = std::trunc(v.get<double>());
            if (n > WHOLE_LIMIT)
                correction(where + " " + shown(v) + " lies above " + std::to_string(WHOLE_LIMIT) + "; using " + std::to_string(WHOLE_LIMIT));
            put(id, int(std::min(n, double(WHOLE_LIMIT))));
        }
    }

    // Known ids, each once, in the file's order.
    template <size_t N> std::vector<std::string> id_list(const char* key, const std::array<std::string_view, N>& known) const {
        std::vector<std::string> out;
        const ojson* arr = array(key);
        if (!arr) return out;
        for (const ojson& v : *arr) {
            if (!v.is_string() || !in_list(known, v.get<std::string>())) {
                correction(label(key) + " entry " + shown(v) + " is not a known id; dropped");
            } else if (std::find(out.begin(), out.end(), v.get<std::string>()) != out.end()) {
                correction(label(key) + " entry " + shown(v) + " is repeated; dropped");
            } else {
                out.push_back(v.get<std::string>());
            }
        }
        return out;
    }

    std::vector<std::string> hotbar() const {
        std::vector<std::string> out(6, "");
        const ojson* arr = array("hotbar");
        if (!arr) return out;
        if (arr->size() > size_t(MainSurvival::HOTBAR_SLOTS)) correction("\"hotbar\" has " + std::to_string(arr->size()) + " entries; those past " + std::to_string(MainSurvival::HOTBAR_SLOTS) + " are ignored");
        for (size_t i = 0; i < std::min<size_t>(arr->size(), 6); i++) {
            const ojson& v = (*arr)[i];
            if (v.is_string() && (v.get<std::string>().empty() || ItemDB::has(v.get<std::string>()))) {
                out[i] = v.get<std::string>();
            } else {
                correction("\"hotbar\" slot " + std::to_string(i) + " " + shown(v) + " is not a known item; left empty");
            }
        }
        return out;
    }

    std::map<std::string, std::string> equipment() const {
        std::map<std::string, std::string> out;
        for (const char* slot : EQUIP_SLOTS) out[slot] = "";
        const ojson* obj = object("equipped");
        if (!obj) return out;
        for (const auto& [slot, v] : obj->items()) {
            if (!out.count(slot)) {
                correction("\"equipped\" has no slot \"" + slot + "\"; ignored");
                continue;
            }
            const ItemDef* def = v.is_string() ? ItemDB::get(v.get<std::string>()) : nullptr;
            if (v.is_string() && v.get<std::string>().empty()) continue;
            if (def && def->is_equip() && def->slot == slot) {
                out[slot] = v.get<std::string>();
            } else {
                correction("\"equipped\" slot \"" + slot + "\" " + shown(v) + " is not an item for that slot; left empty");
            }
        }
        return out;
    }

    struct SavedBuilding {
        BuildingRecord record;
        PropertyMap state;
    };
    std::vector<SavedBuilding> buildings() const {
        std::vector<SavedBuilding> out;
        const ojson* arr = array("buildings");
        if (!arr) return out;
        for (size_t i = 0; i < arr->size(); i++) {
            SavedBuilding b;
            if (read_building((*arr)[i], "\"buildings\" record " + std::to_string(i), b)) out.push_back(std::move(b));
        }
        return out;
    }

private:
    const ojson& root_;

    static bool read_building(const ojson& rec, const std::string& where, SavedBuilding& out) {
        if (!rec.is_object()) {
            correction(where + " " + shown(rec) + " is not an object; skipped");
            return false;
        }
        auto type = rec.find("type");
        if (type == rec.end() || !type->is_string() ||
            !building_types::def(building_types::from_name(type->get<std::string>())).placed) {
            correction(where + " has no known \"type\"; skipped");
            return false;
        }
        double place[4];
        const char* const place_keys[] = {"x", "y", "z", "rot"};
        for (int k = 0; k < 4; k++) {
            auto v = rec.find(place_keys[k]);
            if (v == rec.end() || !v->is_number() || !std::isfinite(v->get<double>())) {
                correction(where + " (" + type->get<std::string>() + ") has no number \"" + place_keys[k] + "\"; skipped");
                return false;
            }
            place[k] = v->get<double>();
        }
        if (!world_box::holds(place[0], place[1], place[2])) {
            correction(where + " (" + type->get<std::string>() + ") stands outside the world (" + world_box_text() + "); skipped");
            return false;
        }
        // A turn is a turn however many times round: past one, it is brought back, with its line.
        if (std::fabs(place[3]) > 2.0 * M_PI) {
            const double turned = std::remainder(place[3], 2.0 * M_PI);
            correction(where + " (" + type->get<std::string>() + ") \"rot\" " + number_text(place[3]) +
                       " lies outside -2pi..2pi; using " + number_text(turned));
            place[3] = turned;
        }
        out.record = {type->get<std::string>(), place[0], place[1], place[2], place[3]};
        for (const building_types::Prop& k : building_types::def(building_types::from_name(out.record.type)).props) {
            const std::string key(k.key);
            auto v = rec.find(key);
            if (v == rec.end()) continue;
            const std::string label = where + " (" + out.record.type + ") \"" + key + "\"";
            switch (k.kind) {
            case building_types::PropKind::Flag: out.state[key] = read_flag(*v, label, false); break;
            case building_types::PropKind::Whole: out.state[key] = read_whole(*v, label, 0, int(k.lo), int(k.hi)); break;
            case building_types::PropKind::Real: out.state[key] = read_real(*v, label, 0.0, k.lo, k.hi); break;
            case building_types::PropKind::Text: {
                const bool ok = v->is_string() && (v->get<std::string>().empty() ||
                                                   (key == "crop" ? is_crop(v->get<std::string>())
                                                                  : is_preservable(v->get<std::string>())));
                if (ok) {
                    out.state[key] = v->get<std::string>();
                } else {
                    correction(label + " " + shown(*v) + " is not a known " + (key == "crop" ? "crop" : "preservable item") + "; using \"\"");
                    out.state[key] = std::string();
                }
                break;
            }
            }
        }
        return true;
    }
};

void hide_node(Node* n) {
    if (n) n->hide();
}

}  // namespace

bool MainSurvival::load_world() {
    // No save: Continue quietly does nothing.
    if (!data_dir::exists(FILE_NAME)) {
        last_save_error = "there is no save file";
        return false;
    }
    std::string text;
    if (!data_dir::read_all(FILE_NAME, text)) {
        last_save_error = std::string("cannot read ") + FILE_NAME;
        log_line("Save", last_save_error);
        return false;
    }
    return _apply_save_text(text);
}

bool MainSurvival::_apply_save_text(const std::string& text) {
    // 1: a text that is not a JSON object changes nothing; nor does one nested past any real save
    if (!json_depth_within(text, MAX_SAVE_DEPTH)) {
        last_save_error = "the save nests deeper than " + std::to_string(MAX_SAVE_DEPTH) + " levels; nothing loaded";
        log_line("Save", last_save_error);
        return false;
    }
    const ojson root = ojson::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        last_save_error = std::string("the save ") + (root.is_discarded() ? "does not parse as JSON" : "is not a JSON object") +
                          "; nothing loaded";
        log_line("Save", last_save_error);
        return false;
    }
    last_save_error.clear();
    const SaveReader save(root);

    // 2: a complete new world to apply the save over
    start_fresh_world();

    // 3: scalars
    day_count = save.whole("day", 1, 1);
    time_of_day = save.real("time", 8.0, 0.0, 24.0, true);
    quest_step = save.whole("quest_step", 0, 0, 6);
    endless_mode = save.flag("endless", false);
    hp = save.real("hp", 100.0, 0.0, 100.0);
    hunger = save.real("hunger", 100.0, 0.0, 100.0);
    thirst = save.real("thirst", 100.0, 0.0, 100.0);
    suhu = save.real("suhu", 70.0, 0.0, 100.0);
    higienitas = save.real("higienitas", 100.0, 0.0, 100.0);
    shelter_level = save.whole("shelter_level", 1, 1, 4);
    lighthouse_stage = save.whole("lighthouse_stage", 0, 0, 3);
    signal_fire_lit = save.flag("signal_fire_lit", false);
    rescue_pending = save.flag("rescue_pending", false);
    cooked_once = save.flag("cooked_once", false);
    slept_once = save.flag("slept_once", false);
    stamina_bonus_pool = save.real("stamina_bonus_pool", 0.0, 0.0, NO_LIMIT);

    // 4: the player, with the camera brought along as a teleport does
    const Vector3 to = save.position("pos", Vector3(0.0f, 2.0f, 0.0f));
    const Vector3 moved = to - player->position;
    _place_player(to);
    camera->position += moved;
    camera->look_at_from(camera->position, to + Vector3(0.0f, 0.9f, 0.0f));

    // 5: bag, chest and the bag's food ages
    inventory.clear();
    chest_storage.clear();
    food_age.clear();
    save.item_numbers("inventory", [this](const std::string& id, int n) { inventory.set(id, n); });
    save.item_numbers("chest_storage", [this](const std::string& id, int n) { chest_storage.set(id, n); });
    save.item_numbers("food_age", [this](const std::string& id, int day) { food_age[id] = day; });
    for (const auto& [id, n] : inventory)
        if (V2Cooking::shelf_days_for(id) >= 0 && !food_age.count(id)) food_age[id] = day_count;

    // 6-7: recipes, story and counters
    unlocked_recipes = save.id_list("unlocked_recipes", COOK_RECIPE_IDS);
    wreck_papers_claimed = save.flag("wreck_papers_claimed", false);
    traces_found = save.id_list("traces_found", TRACE_IDS);
    titles = save.id_list("titles", TITLES);
    dragon_dead = save.flag("dragon_dead", false);
    gold_claimed = save.flag("gold_claimed", false);
    monsters_killed = save.whole("monsters_killed", 0, 0);
    revive_used = save.flag("revive_used", false);
    premium_skin_gold = save.flag("premium_skin_gold", false);
    premium_skin_granted = save.flag("premium_skin_granted", false);

    // 8: a slain dragon stays slain
    if (dragon_dead && animals_root) {
        for (Node* n : animals_root->children()) {
            Animal3D* a = dynamic_cast<Animal3D*>(n);
            if (a && a->species == "DRAGON") animals_root->remove_child(n);
        }
        dragon = nullptr;
    }

    // 9-10: the opened gold chest and the beacons of found traces
    if (m4_root) {
        for (Node* n : m4_root->children()) {
            const std::string id = variant_string(n->get_prop("trace_id"));
            if (id.empty()) continue;
            if (gold_claimed && id == "peti_emas") n->hide();
            if (std::find(traces_found.begin(), traces_found.end(), id) != traces_found.end()) hide_node(n->find_child("Beacon"));
        }
    }

    // 11-12
    if (rescue_pending) _spawn_rescue_ship();
    _refresh_codex_m4();
    _ensure_premium_skin();

    // 13: hotbar and equipment
    hotbar = save.hotbar();
    equipped = save.equipment();
    _update_player_equipment_visuals();

    // 14: the companion deer
    if (save.flag("has_pet", false) && animals_root) {
        Animal3D* pet = animals_root->make_child<Animal3D>();
        pet->setup("DEER", player->position + Vector3(1.5f, 0.2f, 1.5f), terrain);
        pet->tame_companion();
        tamed_pet = pet;
    }

    // 15: the saved buildings replace everything in the container
    buildings_root->free_children();
    lighthouse_site = nullptr;
    shipwreck_node = nullptr;
    active_raft = nullptr;
    placed_buildings.clear();
    for (const SaveReader::SavedBuilding& b : save.buildings()) {
        placed_buildings.push_back(b.record);
        const BuildingRecord& r = b.record;
        const Node3D* made = _spawn_building_node(r.type, Vector3(float(r.x), float(r.y), float(r.z)), r.rot, b.state);
        placed_buildings.back().node_id = made->id();
    }

    // 16: the fixed world objects that went with them
    _build_lighthouse_site();
    _build_shipwreck();
    _spawn_camp_props();
    _spawn_east_beach_dock();

    // 17: the shipwreck's and the dog's state
    dog_last_fed_day = save.whole("dog_last_fed_day", 1, 1);
    wreck_loot_day = save.whole("wreck_loot_day", 0, 0);
    jubah_darma_claimed = save.flag("jubah_darma_claimed", false);
    const Vector3 dog_pos = save.position("dog_pos", Vector3(22.0f, 2.0f, 26.0f));
    const bool dog_following = save.flag("dog_following", true);
    if (dog) {
        dog->position = dog_pos;
        dog->velocity = Vector3(0.0f);
        dog->last_fed_day = dog_last_fed_day;
        dog->mode = dog_following ? "follow" : "home";
        dog->lying = !dog_following;
    }

    // 18-20
    _sync_all_coop_chickens();
    _mark_changed(CHANGED_ITEMS);
    _spawn_toast("Save game v2.1.3 berhasil dimuat!", "#34d399");
    return true;
}
