// Writing the save file: the world state as one JSON object with sorted keys, replaced atomically.
#include "engine/base/data_dir.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "game/core/main_survival.h"
#include "game/core/save_tables.h"
#include "game/creatures/dog.h"
#include <cmath>
#include <unordered_set>
#include <nlohmann/json.hpp>

// nlohmann::json keeps its keys in a std::map, so every object comes out in ascending key order.
using json = nlohmann::json;
using namespace save_file;

namespace {

json vec_json(const Vector3& v) { return json::array({double(v.x), double(v.y), double(v.z)}); }

json counts_json(const ItemCounts& counts) {
    json out = json::object();
    for (const auto& [id, n] : counts) out[id] = n;
    return out;
}

json strings_json(const std::vector<std::string>& list) {
    json out = json::array();
    for (const std::string& s : list) out.push_back(s);
    return out;
}

json state_json(const Node* building, const building_types::Prop& k) {
    const Variant& v = building->get_prop(std::string(k.key));
    switch (k.kind) {
    case building_types::PropKind::Flag: return variant_bool(v);
    case building_types::PropKind::Whole: return variant_int(v);
    case building_types::PropKind::Real: return variant_real(v);
    case building_types::PropKind::Text: return variant_string(v);
    }
    return nullptr;
}

bool near_record(const Node3D* b, const BuildingRecord& r) {
    return std::fabs(b->position.x - r.x) < building_types::RECORD_MATCH &&
        std::fabs(b->position.z - r.z) < building_types::RECORD_MATCH;
}

// Each record with the state of the live building it pairs with: the building made with it, while
// it still stands within the pairing distance of the record (a vessel sailed away writes none). A
// record whose building is unknown pairs with the first building of its type that close. Two
// buildings may stand on one spot, so a building already paired is not paired again: each record
// keeps its own building's state.
json buildings_json(const MainSurvival& g) {
    json out = json::array();
    std::unordered_set<const Node*> taken;
    for (const BuildingRecord& r : g.placed_buildings) {
        json rec = {{"type", r.type}, {"x", r.x}, {"y", r.y}, {"z", r.z}, {"rot", r.rot}};
        const building_types::TypeDef& type = building_types::def(building_types::from_name(r.type));
        const Node3D* paired = nullptr;
        if (const Node3D* own = g._linked_building(r)) {
            if (!taken.count(own) && near_record(own, r)) paired = own;
        } else if (type.id != BuildType::None) {
            for (const Node3D* b : g._buildings_of(type.id))
                if (!b->is_queued_for_deletion() && !taken.count(b) && near_record(b, r)) {
                    paired = b;
                    break;
                }
        }
        if (paired) {
            taken.insert(paired);
            for (const building_types::Prop& k : type.props) rec[std::string(k.key)] = state_json(paired, k);
        }
        out.push_back(std::move(rec));
    }
    return out;
}

}  // namespace

// A field as the save writes it: counts and days as whole numbers, flags as true or false.
template <class S>
json field_json(const MainSurvival& g, const field_table::Row<S>& row) {
    switch (row.kind) {
    case field_table::Kind::Real: return g.*row.real;
    case field_table::Kind::Whole: return g.*row.whole;
    case field_table::Kind::Flag: return g.*row.flag;
    }
    return nullptr;
}

std::string MainSurvival::_save_text() const {
    json j;
    for_each_field([&](const auto& row) {
        if (row.save_key) j[row.save_key] = field_json(*this, row);
    });
    j["dog_following"] = dog != nullptr && dog->mode == "follow";
    j["dog_pos"] = vec_json(dog ? dog->position : NO_DOG_POS);
    json ages = json::object();
    for (const auto& [id, day] : food_age) ages[id] = day;
    j["food_age"] = ages;
    j["unlocked_recipes"] = strings_json(unlocked_recipes);
    j["traces_found"] = strings_json(traces_found);
    j["titles"] = strings_json(titles);
    j["pos"] = vec_json(player ? player->position : NO_PLAYER_POS);
    j["inventory"] = counts_json(inventory);
    j["chest_storage"] = counts_json(chest_storage);
    json bar = json::array();
    for (size_t i = 0; i < size_t(HOTBAR_SLOTS); i++) bar.push_back(i < hotbar.size() ? hotbar[i] : std::string());
    j["hotbar"] = bar;
    json eq = json::object();
    for (const char* slot : EQUIP_SLOTS) {
        auto it = equipped.find(slot);
        eq[slot] = it == equipped.end() ? std::string() : it->second;
    }
    j["equipped"] = eq;
    j["has_pet"] = tamed_pet != nullptr;
    j["buildings"] = buildings_json(*this);
    // Texts from the game are UTF-8; a stray byte must not cost the player the save.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool MainSurvival::_write_save() {
    // No world stands outside play (and a death mid-fade must not be written over the last save).
    if (state != PLAYING) {
        last_save_error = "nothing to save outside play";
        return false;
    }
    // The helper writes a temporary file beside the save and renames it over the old one; on any
    // failure it logs one line and the old save stays as it was.
    if (!data_dir::write_atomic(FILE_NAME, _save_text())) {
        last_save_error = std::string("could not write ") + FILE_NAME;
        if (data_dir::exists(FILE_NAME)) last_save_error += "; the previous save is kept";
        return false;
    }
    last_save_error.clear();
    return true;
}

bool MainSurvival::save_world(bool is_auto) {
    if (!_write_save()) return false;
    _spawn_toast(is_auto ? "Auto-Save pagi tersimpan!" : "Progres bertahan hidup v2.1.3 tersimpan!", "#38bdf8");
    return true;
}

// Nobody is left to read a toast: the line goes to the log.
bool MainSurvival::_save_on_quit() {
    if (!_write_save()) return false;
    log_line("Save", "saved on quit: day " + std::to_string(day_count));
    return true;
}

void MainSurvival::_on_btn_save_pressed() {
    if (state == PLAYING) save_world(false);
}
