// The bag: its capacity in kinds, the one way items enter and leave it, and sorting.
#include "game/cooking/v2_cooking.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cstdio>

// Keeps the inventory, the hotbar and the food ages in step whenever items enter, leave or are
// sorted. Capacity counts kinds, not pieces, so _add_item asks _can_fit only whether the kind is
// already held or a slot is free. Each change ends in _mark_changed.
int MainSurvival::_bag_capacity() const { return BAG_BASE_SLOTS + (_equipped_in("bag") == "tas_kulit" ? 8 : 0); }

bool MainSurvival::_can_fit(const std::string& item_id) const {
    return inventory.has(item_id) || int(inventory.size()) < _bag_capacity();
}

bool MainSurvival::_add_item(const std::string& id, int qty, bool allow_overflow) {
    if (qty <= 0) return false;
    if (!allow_overflow && !_can_fit(id)) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "Tas penuh (%d/%d jenis)! Buat Tas Kulit (+8 slot) atau simpan ke Peti.",
                      int(inventory.size()), _bag_capacity());
        _spawn_toast(buf, "#f87171");
        return false;
    }
    // A kind already at the most a bag holds takes no more (and the giver keeps it).
    if (inventory.add(id, qty) == 0) return false;
    // The day is set only when none is recorded: food held since day 3 and topped up on day 5
    // still counts from day 3.
    if (V2Cooking::shelf_days_for(id) > 0 && !food_age.count(id)) food_age[id] = day_count;

    // A kind not yet on the hotbar takes the first empty slot; with none free it is only in the
    // bag.
    if (std::find(hotbar.begin(), hotbar.end(), id) == hotbar.end()) {
        auto empty = std::find(hotbar.begin(), hotbar.end(), std::string());
        if (empty != hotbar.end()) *empty = id;
    }
    _mark_changed(CHANGED_ITEMS);
    return true;
}

void MainSurvival::_remove_item(const std::string& id, int qty) {
    if (qty <= 0) return;
    const int left = inventory.get(id) - qty;
    // Asking for more than is held removes the whole kind, with its age and hotbar slots.
    if (left <= 0) {
        inventory.erase(id);
        food_age.erase(id);
        for (std::string& slot : hotbar)
            if (slot == id) slot = "";
    } else {
        inventory.set(id, left);
    }
    _mark_changed(CHANGED_ITEMS);
}

void MainSurvival::_sort_bag_items() {
    std::vector<ItemCounts::Entry> entries = inventory.entries();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    inventory.clear();
    for (const auto& e : entries) inventory.set(e.first, e.second);
    // The hotbar is rebuilt from the first sorted kinds, so the player's own arrangement is
    // replaced.
    for (size_t i = 0; i < hotbar.size(); i++) hotbar[i] = i < entries.size() ? entries[i].first : "";
    _play_sfx(SFX_PICKUP);
    _mark_changed(CHANGED_HOTBAR | CHANGED_BAG);
    _spawn_toast("Tas & Hotbar telah dirapikan!", "#38bdf8");
}
