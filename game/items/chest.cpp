// The camp chest: one store shared by every storage chest, its grid of slots and quick stack.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/ui/panel_makers.h"
#include <algorithm>
#include <cstdio>

static const char* CHEST_GRID = "UI/HUD/ChestPanel/VBox/ChestGrid";
static constexpr int CHEST_COLUMNS = 5;  // the 24 slots of the top shelter stage fit in five rows

static const Color SLOT_FILLED{0.16f, 0.24f, 0.3f, 0.95f};
static const Color SLOT_FREE{0.1f, 0.13f, 0.17f, 0.85f};
static const Color TEXT_FILLED{1.0f, 1.0f, 1.0f, 1.0f};
static const Color TEXT_FREE{0.62f, 0.68f, 0.76f, 1.0f};

void MainSurvival::_refresh_chest_ui() {
    Node* node = get_node(CHEST_GRID);
    GridContainer* grid = dynamic_cast<GridContainer*>(node);
    if (!grid) return;
    grid->columns = CHEST_COLUMNS;
    // As many slots as the chest holds kinds.
    const int capacity = _camp_storage_capacity();
    panel_makers::grow_grid_buttons(
        grid, chest_grid_buttons, capacity, "BtnSlot", {130.0f, 54.0f},
        [this](Button* b, int index) { b->on_pressed = [this, index] { _on_chest_slot_pressed(index); }; });
    const int kinds = int(chest_storage.size());
    for (int i = 0; i < int(chest_grid_buttons.size()); i++) {
        Button* b = chest_grid_buttons[size_t(i)];
        b->visible = i < capacity;
        if (i >= kinds) {
            b->text = "[Simpan Slot Aktif]";
            b->tint = SLOT_FREE;
            b->text_color = TEXT_FREE;
            continue;
        }
        const auto& [id, qty] = chest_storage.entries()[size_t(i)];
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s %s (x%d)\n[Ambil 1]", ItemDB::icon_of(id).c_str(),
                      ItemDB::short_name_of(id).c_str(), qty);
        b->text = buf;
        b->tint = SLOT_FILLED;
        b->text_color = TEXT_FILLED;
    }
}

void MainSurvival::_on_chest_slot_pressed(int index) {
    if (index < 0 || index >= _camp_storage_capacity()) return;
    if (index < int(chest_storage.size())) {
        // Take one: it leaves the chest only when the bag has room for it.
        const std::string id = chest_storage.entries()[size_t(index)].first;
        if (_add_item(id, 1)) {
            const int left = chest_storage.get(id) - 1;
            if (left > 0) chest_storage.set(id, left);
            else chest_storage.erase(id);
        }
        _mark_changed(CHANGED_CHEST);
        return;
    }
    // A free slot stores one of the selected hotbar item.
    if (selected_slot < 0 || selected_slot >= int(hotbar.size())) return;
    const std::string id = hotbar[size_t(selected_slot)];
    if (id.empty() || !inventory.has(id)) return;
    if (chest_storage.add(id, 1) == 0) return;  // that kind is full in the chest: it stays in the bag
    _remove_item(id, 1);
    _play_sfx(SFX_PICKUP);
    _mark_changed(CHANGED_CHEST);
}

void MainSurvival::_quick_stack_to_chest() {
    long long moved = 0;
    const std::vector<ItemCounts::Entry> kinds = chest_storage.entries();  // the bag changes below
    for (const auto& entry : kinds) {
        const std::string& id = entry.first;
        const int qty = chest_storage.add(id, inventory.get(id));  // what the chest has room for
        if (qty <= 0) continue;
        _remove_item(id, qty);
        moved += qty;
    }
    _play_sfx(SFX_PICKUP);
    _mark_changed(CHANGED_CHEST);
    char buf[120];
    std::snprintf(buf, sizeof buf, "Quick-Stack memindahkan %lld item sejenis ke Peti!", moved);
    _spawn_toast(buf, "#34d399");
}
