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
// item_numbers cuts a larger saved count to WHOLE_LIMIT before handing it on, so this equality
// keeps the number named in its correction line equal to the cap of the bag and the chest.
static_assert(WHOLE_LIMIT == ItemCounts::MAX_COUNT, "a saved count is capped where the bag and the chest cap it");
// A real save nests three levels (the buildings' records in their list); a few more leave room for
// a hand-edited stray list, and nothing deeper ever reaches the parser or the correction lines.
constexpr int MAX_SAVE_DEPTH = 8;

void correction(const std::string& what) { log_line("Save", what); }

// The replace handler swaps invalid UTF-8 for a substitute character, where the default handler
// would throw in the middle of a load. A dump longer than 48 bytes is cut to 45 plus three dots,
// so a stray long value cannot flood the console line.
std::string shown(const ojson& v) {
    std::string s = v.dump(-1, ' ', false, ojson::error_handler_t::replace);
    return s.size() > 48 ? s.substr(0, 45) + "..." : s;
}

std::string number_text(double x) { return shown(ojson(x)); }

// ---- single values: each gives a usable value and says when it had to correct one ------------

bool read_flag(const ojson& v, const std::string& label, bool def) {
    // A real boolean is required: 1, 0 and "true" all count as wrong values and give the default.
    if (v.is_boolean()) return v.get<bool>();
    correction(label + " " + shown(v) + " is not true or false; using " + (def ? "true" : "false"));
    return def;
}

double read_real(const ojson& v, const std::string& label, double def, double lo, double hi, bool hi_open = false) {
    // The type test has to come first, because get<double> throws on a string, list or object.
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        correction(label + " " + shown(v) + " is not a number; using " + number_text(def));
        return def;
    }
    const double x = v.get<double>();
    // With an open upper end, the largest accepted value is the last double below hi. For lo 0 and
    // hi 10, a saved 10 or 12 becomes 9.999999999999998, while the message still names the range
    // as 0.0..<10.0.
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
    // The fraction is dropped before the range test and without a correction line: 2.9 gives 2,
    // and -0.5 gives 0, which passes a lower limit of 0. The comparison is made on the double
    // because converting an out-of-range double to int is undefined; the cast comes after the
    // value is known to fit.
    const double x = std::trunc(v.get<double>());
    if (x >= lo && x <= hi) return int(x);
    const int fixed = x < lo ? lo : hi;
    correction(label + " " + shown(v) + " lies outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
               std::to_string(fixed));
    return fixed;
}

std::string world_box_text() {
    char buf[160];
    std::snprintf(buf, sizeof buf, "x %g..%g, y %g..%g, z %g..%g", world_box::MIN_X, world_box::MAX_X, world_box::MIN_Y,
                  world_box::MAX_Y, world_box::MIN_Z, world_box::MAX_Z);
    return buf;
}

// On failure out is left untouched and the caller supplies the default. A position is taken whole
// or not at all: one bad coordinate rejects the other two as well, since clamping a single axis
// would give a place that was never saved.
bool read_position(const ojson& v, const std::string& label, Vector3& out) {
    // The size and element types are checked before v[0] to v[2] are read, so the indexing below
    // cannot run past the list and get<double> cannot throw.
    if (!(v.is_array() && v.size() == 3 &&
          std::all_of(v.begin(), v.end(), [](const ojson& e) { return e.is_number(); }))) {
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
    // The reader keeps a reference, and find returns pointers into the same object, so root must
    // outlive the reader and stay unchanged while it is in use. In _apply_save_text both are
    // locals, with root declared first.
    explicit SaveReader(const ojson& root) : root_(root) {}

    // Null means the key is absent. The readers below take that quietly as the default, so a save
    // without a newer key loads without a correction line; a key that is present but wrong does
    // write one.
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
    // A field of the tables: its default when absent, its range when present.
    template <class S>
    void field(MainSurvival& g, const field_table::Row<S>& row) const {
        // The key, default, range and target member all come from the row, so a new saved field
        // needs a table row and no code here. The row must have a save_key, which read_fields
        // checks before calling.
        const char* key = row.save_key;
        switch (row.kind) {
        case field_table::Kind::Real:
            g.*row.real = real(key, row.load_default, row.load_lo, row.load_hi, row.hi_open);
            break;
        case field_table::Kind::Whole:
            // The row's default and limits are shared by the three kinds and are cast here to int,
            // so for a Whole row they must be numbers an int can hold.
            g.*row.whole = whole(key, int(row.load_default), int(row.load_lo), int(row.load_hi));
            break;
        case field_table::Kind::Flag: g.*row.flag = flag(key, row.load_default != 0); break;
        }
    }
    Vector3 position(const char* key, Vector3 def) const {
        const ojson* v = find(key);
        Vector3 p = def;
        if (v && !read_position(*v, label(key), p)) p = def;
        return p;
    }
    // An absent key and a value of the wrong type both return null, the second with a correction
    // line, so callers need one null test and go on as if the map were empty.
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
            // The test is on the whole part: 0.9 truncates to 0 and the entry is dropped, while
            // 1.7 is kept as 1. A zero or negative count therefore never reaches put.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || std::trunc(v.get<double>()) < 1) {
                correction(where + " " + shown(v) + " is not a number of at least 1; dropped");
                continue;
            }
            const double n = std::trunc(v.get<double>());
            if (n > WHOLE_LIMIT)
                correction(where + " " + shown(v) + " lies above " + std::to_string(WHOLE_LIMIT) + "; using " +
                           std::to_string(WHOLE_LIMIT));
            // The cap is applied to the double before the cast, so 5e12 arrives as 1000000000 and
            // does not overflow the int.
            put(id, int(std::min(n, double(WHOLE_LIMIT))));
        }
    }

    // Known ids, each once, in the file's order.
    template <size_t N>
    std::vector<std::string> id_list(const char* key, const std::array<std::string_view, N>& known) const {
        std::vector<std::string> out;
        const ojson* arr = array(key);
        if (!arr) return out;
        for (const ojson& v : *arr) {
            // The type test shields get<std::string>, which throws on a non-string. The known-id
            // test comes before the repeat test, so an unknown id written twice is reported as
            // unknown both times, and out holds known ids alone.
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
        // The result has six entries whatever the file holds. A shorter list leaves the remaining
        // slots empty, and a bad entry empties its own slot without shifting those after it.
        std::vector<std::string> out(6, "");
        const ojson* arr = array("hotbar");
        if (!arr) return out;
        if (arr->size() > size_t(MainSurvival::HOTBAR_SLOTS))
            correction("\"hotbar\" has " + std::to_string(arr->size()) + " entries; those past " +
                       std::to_string(MainSurvival::HOTBAR_SLOTS) + " are ignored");
        for (size_t i = 0; i < std::min<size_t>(arr->size(), 6); i++) {
            const ojson& v = (*arr)[i];
            // An empty string is how the writer stores a free slot, so it is accepted without a
            // correction line.
            if (v.is_string() && (v.get<std::string>().empty() || ItemDB::has(v.get<std::string>()))) {
                out[i] = v.get<std::string>();
            } else {
                correction("\"hotbar\" slot " + std::to_string(i) + " " + shown(v) +
                           " is not a known item; left empty");
            }
        }
        return out;
    }

    std::map<std::string, std::string> equipment() const {
        std::map<std::string, std::string> out;
        // Each slot is seeded first. The result then has an entry for every slot even when the
        // file omits some, and the count test below can tell a real slot from an invented one.
        for (const char* slot : EQUIP_SLOTS) out[slot] = "";
        const ojson* obj = object("equipped");
        if (!obj) return out;
        for (const auto& [slot, v] : obj->items()) {
            if (!out.count(slot)) {
                correction("\"equipped\" has no slot \"" + slot + "\"; ignored");
                continue;
            }
            const ItemDef* def = v.is_string() ? ItemDB::get(v.get<std::string>()) : nullptr;
            // An empty string is a slot with nothing worn, as the writer stores it. Leaving here
            // keeps it from being reported below as an item that does not fit.
            if (v.is_string() && v.get<std::string>().empty()) continue;
            // The item must be equipment made for this very slot: one whose definition says "head"
            // is refused under "feet", and the slot stays empty.
            if (def && def->is_equip() && def->slot == slot) {
                out[slot] = v.get<std::string>();
            } else {
                correction("\"equipped\" slot \"" + slot + "\" " + shown(v) +
                           " is not an item for that slot; left empty");
            }
        }
        return out;
    }

    // The record goes into placed_buildings; the state holds the type's own properties and is
    // passed to _spawn_building_node when the building is made again.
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
            // The index in the message is the place in the file's list, counting skipped records
            // too, so it can be looked up there. A skipped record does not stop the ones after it.
            if (read_building((*arr)[i], "\"buildings\" record " + std::to_string(i), b)) out.push_back(std::move(b));
        }
        return out;
    }

private:
    const ojson& root_;

    static bool read_building(const ojson& rec, const std::string& where, SavedBuilding& out) {
        // Faults are handled at two levels. Without a usable type, place or turn the building
        // cannot be put anywhere, so the whole record is skipped; a bad state property further
        // down costs that property alone, which takes its default.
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
        // All four numbers are required and none has a default, because a guessed coordinate would
        // set the building in the wrong place.
        for (int k = 0; k < 4; k++) {
            auto v = rec.find(place_keys[k]);
            if (v == rec.end() || !v->is_number() || !std::isfinite(v->get<double>())) {
                correction(where + " (" + type->get<std::string>() + ") has no number \"" + place_keys[k] +
                           "\"; skipped");
                return false;
            }
            place[k] = v->get<double>();
        }
        if (!world_box::holds(place[0], place[1], place[2])) {
            correction(where + " (" + type->get<std::string>() + ") stands outside the world (" + world_box_text() +
                       "); skipped");
            return false;
        }
        // A turn is a turn however many times round: past one, it is brought back, with its line.
        if (std::fabs(place[3]) > 2.0 * M_PI) {
            // remainder brings the turn into -pi..pi and keeps the same facing: 10 is nearest to
            // two full turns, so it becomes 10 - 12.566 = -2.566. Turns up to 2pi either way are
            // kept as written.
            const double turned = std::remainder(place[3], 2.0 * M_PI);
            correction(where + " (" + type->get<std::string>() + ") \"rot\" " + number_text(place[3]) +
                       " lies outside -2pi..2pi; using " + number_text(turned));
            place[3] = turned;
        }
        out.record = {type->get<std::string>(), place[0], place[1], place[2], place[3]};
        // The loop runs over the properties of the type's table, not over the keys of the record,
        // so unknown keys in the file are passed over silently. A property missing from the record
        // is left out of the state.
        for (const building_types::Prop& k : building_types::def(building_types::from_name(out.record.type)).props) {
            const std::string key(k.key);
            auto v = rec.find(key);
            if (v == rec.end()) continue;
            const std::string label = where + " (" + out.record.type + ") \"" + key + "\"";
            switch (k.kind) {
            case building_types::PropKind::Flag: out.state[key] = read_flag(*v, label, false); break;
            case building_types::PropKind::Whole:
                out.state[key] = read_whole(*v, label, 0, int(k.lo), int(k.hi));
                break;
            case building_types::PropKind::Real: out.state[key] = read_real(*v, label, 0.0, k.lo, k.hi); break;
            case building_types::PropKind::Text: {
                // An empty text is valid and means nothing is planted or stored. Otherwise the key
                // decides the list: "crop" must name a crop, and any other text property must name
                // a meat or fish.
                const bool ok = v->is_string() &&
                    (v->get<std::string>().empty() ||
                     (key == "crop" ? is_crop(v->get<std::string>()) : is_preservable(v->get<std::string>())));
                if (ok) {
                    out.state[key] = v->get<std::string>();
                } else {
                    correction(label + " " + shown(*v) + " is not a known " +
                               (key == "crop" ? "crop" : "preservable item") + "; using \"\"");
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
    // The null test serves apply_story_world, which passes the result of find_child directly, and
    // a trace node may have no Beacon.
    if (n) n->hide();
}

// The rows of the field tables that this step of loading reads.
void read_fields(MainSurvival& g, const SaveReader& save, field_table::Load step) {
    // Loading calls this once each for Scalars, Story and Companions, and a row is read in the one
    // step it names. A row without a save key, such as day100_toast_done, keeps its fresh-world
    // value.
    for_each_field([&](const auto& row) {
        if (row.save_key && row.load == step) save.field(g, row);
    });
}

// The camera comes along, as a teleport brings it.
void place_saved_player(MainSurvival& g, const SaveReader& save) {
    const Vector3 to = save.position("pos", NO_PLAYER_POS);
    // The shift must be measured before _place_player changes the position; afterwards it would be
    // zero and the camera would stay behind. If the player goes from x 10 to x 25, the camera also
    // moves 15 along x and keeps its distance.
    const Vector3 moved = to - g.player->position;
    g._place_player(to);
    g.camera->position += moved;
    g.camera->look_at_from(g.camera->position, to + Vector3(0.0f, 0.9f, 0.0f));
}

// The bag, the chest and the bag's food ages; a perishable without an age takes the loaded day.
void read_carried(MainSurvival& g, const SaveReader& save) {
    // The fresh world may have put things in these containers, so they are emptied first;
    // otherwise starting items would be mixed with the saved ones.
    g.inventory.clear();
    g.chest_storage.clear();
    g.food_age.clear();
    save.item_numbers("inventory", [&g](const std::string& id, int n) { g.inventory.set(id, n); });
    save.item_numbers("chest_storage", [&g](const std::string& id, int n) { g.chest_storage.set(id, n); });
    save.item_numbers("food_age", [&g](const std::string& id, int day) { g.food_age[id] = day; });
    // This fill needs both the bag and day_count loaded already. It starts the age of such food at
    // the loaded day, so it does not count as old at once. A shelf life below zero marks an item
    // that does not spoil, and it gets no entry. Chest contents are not looked at.
    for (const auto& [id, n] : g.inventory)
        if (V2Cooking::shelf_days_for(id) >= 0 && !g.food_age.count(id)) g.food_age[id] = g.day_count;
}

void read_id_lists(MainSurvival& g, const SaveReader& save) {
    g.unlocked_recipes = save.id_list("unlocked_recipes", COOK_RECIPE_IDS);
    g.traces_found = save.id_list("traces_found", TRACE_IDS);
    g.titles = save.id_list("titles", TITLES);
}

// A slain dragon stays slain; the opened gold chest and the beacons of found traces stay hidden.
void apply_story_world(MainSurvival& g) {
    // The fresh world has just been built with its dragon and untouched traces, so the saved
    // outcome is applied on top. The Story fields and traces_found must be loaded before this
    // runs.
    if (g.dragon_dead && g.animals_root) {
        for (Node* n : g.animals_root->children()) {
            Animal3D* a = dynamic_cast<Animal3D*>(n);
            if (a && a->species == "DRAGON") g.animals_root->remove_child(n);
        }
        // Clearing the pointer keeps later code from reaching a dragon that is no longer in the
        // scene.
        g.dragon = nullptr;
    }
    if (!g.m4_root) return;
    for (Node* n : g.m4_root->children()) {
        const std::string id = variant_string(n->get_prop("trace_id"));
        // Nodes under m4_root without a trace_id are not story traces and are left as they are.
        if (id.empty()) continue;
        if (g.gold_claimed && id == "peti_emas") n->hide();
        if (std::find(g.traces_found.begin(), g.traces_found.end(), id) != g.traces_found.end())
            hide_node(n->find_child("Beacon"));
    }
}

void spawn_saved_pet(MainSurvival& g, const SaveReader& save) {
    // The save holds only whether there is a pet, not where it stood, so a new one is made 1.5 to
    // the side of the player on x and z. The player must therefore have been placed already.
    if (!save.flag("has_pet", false) || !g.animals_root) return;
    Animal3D* pet = g.animals_root->make_child<Animal3D>();
    pet->setup("DEER", g.player->position + Vector3(1.5f, 0.2f, 1.5f), g.terrain);
    pet->tame_companion();
    g.tamed_pet = pet;
}

// The saved buildings replace everything in the container, the fresh world's fixtures included.
void rebuild_saved_buildings(MainSurvival& g, const SaveReader& save) {
    // Freeing the children destroys the nodes that the three pointers below may refer to, so these
    // are cleared with them; the site and the wreck are built again by rebuild_fixed_objects.
    g.buildings_root->free_children();
    g.lighthouse_site = nullptr;
    g.shipwreck_node = nullptr;
    g.active_raft = nullptr;
    g.placed_buildings.clear();
    for (const SaveReader::SavedBuilding& b : save.buildings()) {
        g.placed_buildings.push_back(b.record);
        const BuildingRecord& r = b.record;
        const Node3D* made =
            g._spawn_building_node(r.type, Vector3(float(r.x), float(r.y), float(r.z)), r.rot, b.state);
        // The id ties the record to the node made from it. On the next save the writer looks up
        // that link first, which keeps the states of two buildings on one spot apart.
        g.placed_buildings.back().node_id = made->id();
    }
}

// The fixed world objects that went with the fresh world's buildings.
void rebuild_fixed_objects(MainSurvival& g) {
    // This must follow rebuild_saved_buildings, whose emptying of the container would otherwise
    // remove these objects again.
    g._build_lighthouse_site();
    g._build_shipwreck();
    g._spawn_camp_props();
    g._spawn_east_beach_dock();
}

void place_saved_dog(MainSurvival& g, const SaveReader& save) {
    // Both keys are read before the test for a dog, so bad values are reported even when no dog
    // exists to receive them.
    const Vector3 dog_pos = save.position("dog_pos", NO_DOG_POS);
    const bool dog_following = save.flag("dog_following", true);
    if (!g.dog) return;
    g.dog->position = dog_pos;
    g.dog->velocity = Vector3(0.0f);
    // The fed day is copied from the world's own field, so the Companions rows have to be read
    // before this function runs.
    g.dog->last_fed_day = g.dog_last_fed_day;
    // The save keeps a single flag, which the writer sets when the mode is "follow". Any other
    // mode therefore comes back as a dog lying in "home" mode.
    g.dog->mode = dog_following ? "follow" : "home";
    g.dog->lying = !dog_following;
}

// A text that is not a JSON object, or one nested past any real save, gives nothing (and says why).
bool parse_save(const std::string& text, ojson& root, std::string& error) {
    // The depth is measured on the raw text, before the parser builds anything from it.
    if (!json_depth_within(text, MAX_SAVE_DEPTH)) {
        error = "the save nests deeper than " + std::to_string(MAX_SAVE_DEPTH) + " levels; nothing loaded";
        return false;
    }
    // The false argument turns exceptions off: a syntax error gives a discarded value, which is
    // tested next.
    root = ojson::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = std::string("the save ") + (root.is_discarded() ? "does not parse as JSON" : "is not a JSON object") +
            "; nothing loaded";
        return false;
    }
    return true;
}

}  // namespace

bool MainSurvival::load_world() {
    // No save: Continue quietly does nothing.
    if (!data_dir::exists(FILE_NAME)) {
        // The reason is stored for the caller but not logged, unlike a file that exists and cannot
        // be read.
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

// The steps in their fixed order over a complete new world.
bool MainSurvival::_apply_save_text(const std::string& text) {
    // Parsing comes before start_fresh_world, so a text that cannot be used leaves the running
    // world as it was. From that call on nothing here returns false: bad single values are
    // corrected and the load goes through.
    ojson root;
    if (!parse_save(text, root, last_save_error)) {
        log_line("Save", last_save_error);
        return false;
    }
    last_save_error.clear();
    const SaveReader save(root);

    start_fresh_world();
    // The scalars come first because later steps build on them; read_carried, for one, uses the
    // loaded day for food without an age.
    read_fields(*this, save, field_table::Load::Scalars);
    place_saved_player(*this, save);
    read_carried(*this, save);
    read_id_lists(*this, save);
    read_fields(*this, save, field_table::Load::Story);
    apply_story_world(*this);
    if (rescue_pending) _spawn_rescue_ship();
    _refresh_codex_m4();
    _ensure_premium_skin();
    hotbar = save.hotbar();
    equipped = save.equipment();
    // The visuals are drawn from the equipped map, so they are refreshed after it has been
    // replaced.
    _update_player_equipment_visuals();
    spawn_saved_pet(*this, save);
    rebuild_saved_buildings(*this, save);
    rebuild_fixed_objects(*this);
    read_fields(*this, save, field_table::Load::Companions);
    place_saved_dog(*this, save);
    // The coops exist again only once rebuild_saved_buildings has run, so their chickens are
    // matched to them here, near the end.
    _sync_all_coop_chickens();
    _mark_changed(CHANGED_ITEMS);
    _spawn_toast("Save game v2.1.3 berhasil dimuat!", "#34d399");
    return true;
}
