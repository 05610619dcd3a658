// The bag panel: the item grid with its description line, the stats line and the six equipment buttons.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/ui/panel_makers.h"
#include <algorithm>
#include <cstdio>

// Draws the bag panel from the inventory and the worn equipment, and turns button presses into
// item use or unequipping. _setup_m3_equip_buttons adds equipment buttons the layout lacks, and
// _refresh_bag_ui then fills in texts and item buttons. A grid button stands for a position in
// inventory.entries(), not for a fixed item, so drawing, hovering and pressing must all read that
// same order.
static const char* BAG_PANEL = "UI/HUD/BagPanel/VBox/BodySplit/";
static constexpr int GRID_MIN_BUTTONS = 16;

// One row ties an equipment slot key, used by _equipped_in and _unequip_slot, to its button's node
// name and to the words shown when it is worn or empty.
struct EquipButtonRow {
    const char* slot;
    const char* node;
    const char* label;
    const char* empty_word;
};

static const EquipButtonRow EQUIP_BUTTONS[] = {
    {"head", "BtnEqHead", "👒 Kepala: ", "[Kosong]"},
    {"body", "BtnEqBody", "🦺 Badan: ", "[Kosong]"},
    {"weapon", "BtnEqWeapon", "⚔️ Senjata: ", "[Tangan Kosong]"},
    {"tool", "BtnEqTool", "🪓 Alat: ", "[Kosong]"},
    {"bag", "BtnEqBag", "📦 Tas: ", "[Kosong]"},
    {"feet", "BtnEqFeet", "🦌 Kaki: ", "[Kosong]"},
};

// The first match wins, so an item that is both equipment and food reads as equipment.
static const char* action_hint(const ItemDef& def) {
    if (def.is_equip()) return "Pasang";
    if (def.is_food()) return "Makan/Jinak";
    if (def.is_build()) return "Bangun";
    return "Bahan";
}

void MainSurvival::_setup_m3_equip_buttons() {
    Node* section = get_node(std::string(BAG_PANEL) + "EquipSection");
    if (!section) return;
    for (const EquipButtonRow& row : EQUIP_BUTTONS) {
        // The same test makes a second call harmless, as it finds the buttons made by the first.
        if (section->find_child(row.node)) continue;  // the layout already has the first four
        Button* b = section->make_child<Button>(row.node, std::string(row.label) + row.empty_word);
        b->font_size = 19;
        b->min_size = glm::vec2(0.0f, 19.0f * 2.2f);
        // The tint is borrowed from the head button so that added buttons match the layout's own.
        if (Button* like = dynamic_cast<Button*>(section->find_child("BtnEqHead"))) b->tint = like->tint;
        const std::string slot = row.slot;
        b->on_pressed = [this, slot] { _unequip_slot(slot); };
    }
}

std::string MainSurvival::_char_stats_text() const {
    char buf[320];
    // The int casts drop the fraction, so an attack of 12.9 shows as 12.
    std::snprintf(buf, sizeof buf,
                  "STATUS KARAKTER:\n• Serangan: %d DMG\n• Pertahanan: %d%%\n• Kecepatan: %d%%\n• Tas: %d/%d jenis "
                  "barang\n• Sahabat: %s",
                  int(_get_attack_damage()), int(_get_total_defense() * 100.0), int(_get_speed_multiplier() * 100.0),
                  int(inventory.size()), _bag_capacity(), tamed_pet ? "Rusa Sahabat (Aktif)" : "Belum Ada");
    return buf;
}

void MainSurvival::_refresh_bag_ui() {
    const std::string base = BAG_PANEL;
    for (const EquipButtonRow& row : EQUIP_BUTTONS) {
        Button* b = dynamic_cast<Button*>(get_node(base + "EquipSection/" + row.node));
        if (!b) continue;
        const std::string id = _equipped_in(row.slot);
        b->text = std::string(row.label) + (id.empty() ? std::string(row.empty_word) : ItemDB::name_of(id));
    }
    if (Label* stats = dynamic_cast<Label*>(get_node(base + "EquipSection/LblCharStats")))
        stats->text = _char_stats_text();

    Node* grid = get_node(base + "BagSection/BagGrid");
    if (!grid) return;
    // Every kind gets a button, at least sixteen.
    const int kinds = int(inventory.size());
    // With 5 kinds, 16 buttons show and 11 of them are disabled; with 20 kinds, 20 show.
    const int shown = std::max(GRID_MIN_BUTTONS, kinds);
    panel_makers::grow_grid_buttons(grid, bag_grid_buttons, shown, "BtnItem", {118.0f, 56.0f},
                                    [this](Button* b, int index) {
                                        // The callbacks hold the index alone, so a button acts on
                                        // whatever kind sits there at that moment.
                                        b->on_hover = [this, index] { _on_bag_item_hovered(index); };
                                        b->on_pressed = [this, index] { _on_bag_item_pressed(index); };
                                    });
    // The loop covers every button, also those past the shown count, which are hidden rather than
    // removed.
    for (int i = 0; i < int(bag_grid_buttons.size()); i++) {
        Button* b = bag_grid_buttons[size_t(i)];
        b->visible = i < shown;
        b->disabled = i >= kinds;
        if (i >= kinds) {
            b->text = "— Kosong —";
            continue;
        }
        const auto& [id, qty] = inventory.entries()[size_t(i)];
        const ItemDef* def = ItemDB::get(id);
        char buf[200];
        // An id the item table does not know is labelled like a plain material.
        std::snprintf(buf, sizeof buf, "%s %s (x%d)\n[%s]", ItemDB::icon_of(id).c_str(),
                      ItemDB::short_name_of(id).c_str(), qty, def ? action_hint(*def) : "Bahan");
        b->text = buf;
    }
}

void MainSurvival::_on_bag_item_hovered(int index) {
    // The index is checked again because the bag may have shrunk since the buttons were drawn.
    if (index < 0 || index >= int(inventory.size())) return;
    const std::string& id = inventory.entries()[size_t(index)].first;
    const ItemDef* def = ItemDB::get(id);
    if (Label* desc = dynamic_cast<Label*>(get_node(std::string(BAG_PANEL) + "BagSection/LblItemDesc")))
        desc->text = ItemDB::name_of(id) + ": " + (def ? std::string(def->desc) : "");
}

void MainSurvival::_on_bag_item_pressed(int index) {
    if (index < 0 || index >= int(inventory.size())) return;
    const std::string id = inventory.entries()[size_t(index)].first;  // a copy: using it changes the bag
    // The description goes first: after the use, this index may hold another kind or none.
    _on_bag_item_hovered(index);
    _use_inventory_item(id);
}
