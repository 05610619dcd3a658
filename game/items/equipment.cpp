// The six equipment slots: putting on, taking off, and the defence, damage and speed they give.
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include <algorithm>
#include <cctype>

void MainSurvival::_equip_item(const std::string& item_id) {
    const ItemDef* def = ItemDB::get(item_id);
    if (!def || def->slot.empty()) return;
    const std::string slot(def->slot);
    const std::string prev = _equipped_in(slot);
    // The old piece goes straight back into the bag: a swap never fails, even over capacity.
    if (!prev.empty()) inventory.add(prev, 1);
    equipped[slot] = item_id;
    _remove_item(item_id, 1);

    _update_player_equipment_visuals();
    _play_sfx(SFX_CRAFT);
    std::string upper = slot;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    _spawn_toast("Memasang " + std::string(def->name) + " ke slot [" + upper + "]!", "#38bdf8");
    _mark_changed(CHANGED_BAG);
}

void MainSurvival::_unequip_slot(const std::string& slot_name) {
    auto it = equipped.find(slot_name);
    if (it == equipped.end() || it->second.empty()) return;
    const std::string id = it->second;
    // Emptied first, so taking off the leather bag must fit within the base capacity.
    it->second = "";
    if (!_add_item(id, 1)) {
        equipped[slot_name] = id;
        return;
    }
    _update_player_equipment_visuals();
    _play_sfx(SFX_PICKUP);
    const ItemDef* def = ItemDB::get(id);
    _spawn_toast("Melepas " + (def ? std::string(def->name) : id) + " kembali ke Tas.", "#fef08a");
    _mark_changed(CHANGED_BAG);
}

double MainSurvival::_get_total_defense() const {
    double total = 0.0;
    for (const char* slot : {"head", "body"})
        if (const ItemDef* def = ItemDB::get(_equipped_in(slot))) total += def->defense;
    return std::clamp(total, 0.0, 0.75);
}

double MainSurvival::_get_attack_damage() const {
    const ItemDef* weapon = ItemDB::get(_equipped_in("weapon"));
    return weapon ? weapon->damage : 16.0;
}

double MainSurvival::_get_speed_multiplier() const {
    double mult = 1.0;
    for (const char* slot : {"head", "feet"})
        if (const ItemDef* def = ItemDB::get(_equipped_in(slot))) mult *= def->speed_bonus;
    return mult;
}
