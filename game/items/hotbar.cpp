// The hotbar: six quick slots; choosing a slot also uses what it holds.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include <cstdio>

void MainSurvival::_setup_hotbar_buttons() {
    Node* box = get_node("UI/HUD/HotbarPanel/HotbarBox");
    if (!box) return;
    hotbar_buttons.clear();
    for (int i = 0; i < HOTBAR_SLOTS; i++) {
        Button* b = box->make_child<Button>("BtnSlot" + std::to_string(i + 1));
        b->min_size = glm::vec2(105.0f, 56.0f);
        b->font_size = 13;
        b->on_pressed = [this, i] { _select_or_use_slot(i); };
        hotbar_buttons.push_back(b);
    }
    _refresh_hotbar_ui();
}

void MainSurvival::_refresh_hotbar_ui() {
    for (int i = 0; i < int(hotbar_buttons.size()) && i < int(hotbar.size()); i++) {
        Button* b = hotbar_buttons[size_t(i)];
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "[%d] ", i + 1);
        const std::string& id = hotbar[size_t(i)];
        if (id.empty()) {
            b->text = std::string(prefix) + "Kosong";
        } else {
            // An id the catalogue does not know (a hand-edited save) still shows, by its id.
            const std::string icon = ItemDB::icon_of(id);
            const std::string word = ItemDB::short_name_of(id);
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s%s %s\n(x%d)", prefix, icon.c_str(), word.c_str(), inventory.get(id));
            b->text = buf;
        }
        b->modulate = color_hex(i == selected_slot ? "#fef08a" : "#ffffff");
    }
}

void MainSurvival::_select_or_use_slot(int idx) {
    if (idx < 0 || idx >= int(hotbar.size())) return;
    selected_slot = idx;
    _mark_changed(CHANGED_HOTBAR);
    _update_player_equipment_visuals();
    const std::string id = hotbar[size_t(idx)];  // a copy: using the item may empty the slot
    if (id.empty()) return;
    _use_inventory_item(id);
}
