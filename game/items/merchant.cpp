// The pier merchant: six fixed barters, one row each, built once at start-up.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include <cstdio>

// Draws one row for each entry of ItemDB::MERCHANT_TRADES and carries out the exchange when its
// button is pressed. A row passes on only its index, and _barter reads the trade from the same
// table, so the text shown and the goods moved cannot drift apart. _barter makes all its tests
// before it touches the bag, then takes, gives and reports.
static const Color ROW_BG{0.09f, 0.13f, 0.19f, 0.9f};
static const Color BARTER_TINT{0.05f, 0.45f, 0.55f, 0.95f};

void MainSurvival::_populate_merchant_ui() {
    Node* list = get_node("UI/HUD/MerchantPanel/VBox/TradeList");
    if (!list) return;
    list->free_children();
    for (int i = 0; i < int(ItemDB::MERCHANT_TRADES.size()); i++) {
        const ItemDB::MerchantTrade& t = ItemDB::MERCHANT_TRADES[size_t(i)];
        // Node names count from 1 while the index given to _barter counts from 0: "Trade1"
        // performs trade 0.
        Panel* row_bg = list->make_child<Panel>("Trade" + std::to_string(i + 1));
        row_bg->bg_color = ROW_BG;
        row_bg->border_width = 0.0f;
        row_bg->corner_radius = 10.0f;
        row_bg->margin = 6.0f;
        HBox* row = row_bg->make_child<HBox>("Row");
        row->separation = 10.0f;

        // What changes hands, at a glance: the label alone names items its own way.
        Label* icons =
            row->make_child<Label>("LblIcons", ItemDB::icon_of(t.give_id) + " ➜ " + ItemDB::icon_of(t.get_id));
        icons->font_size = 18;
        icons->min_size = glm::vec2(70.0f, 42.0f);
        icons->valign = VAlign::Center;
        Label* label = row->make_child<Label>("LblTrade", std::string(t.label));
        label->font_size = 15;
        label->expand = true;
        label->valign = VAlign::Center;
        label->min_size = glm::vec2(0.0f, 42.0f);
        Button* barter = row->make_child<Button>("BtnBarter", "BARTER");
        barter->font_size = 15;
        barter->min_size = glm::vec2(105.0f, 42.0f);
        barter->tint = BARTER_TINT;
        // i is captured by value, so each button keeps its own row number after the loop ends.
        barter->on_pressed = [this, i] { _barter(i); };
    }
}

void MainSurvival::_barter(int trade_index) {
    // Guards the table access below; an index outside 0 to size - 1 is ignored without a toast.
    if (trade_index < 0 || trade_index >= int(ItemDB::MERCHANT_TRADES.size())) return;
    const ItemDB::MerchantTrade& t = ItemDB::MERCHANT_TRADES[size_t(trade_index)];
    const std::string give_id(t.give_id), get_id(t.get_id);
    char buf[200];
    // One press performs one trade. With 5 pelts, the 2-pelt trade for arrows passes here and
    // leaves 3, passes again and leaves 1, and the third press is refused.
    if (inventory.get(give_id) < t.give_qty) {
        std::snprintf(buf, sizeof buf, "Barang tukar kurang: %s!", ItemDB::name_of(give_id).c_str());
        _spawn_toast(buf, "#f87171");
        return;
    }
    // Tested before anything is taken, so a refused barter keeps the goods.
    if (!_can_fit(get_id)) {
        _add_item(get_id, t.get_qty);  // refused: shows the bag-full toast and changes nothing
        return;
    }
    _remove_item(give_id, t.give_qty);
    _add_item(get_id, t.get_qty);
    _play_sfx(SFX_CRAFT);
    std::snprintf(buf, sizeof buf, "Barter sukses! Memperoleh +%d %s", t.get_qty, ItemDB::name_of(get_id).c_str());
    _spawn_toast(buf, "#34d399");
}
