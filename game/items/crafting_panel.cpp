// The crafting panel: one row per recipe, built once, and the campfire hint under the list.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/items/recipes.h"
#include <cstdio>

// Turns each entry of ItemDB::RECIPES into a row whose button hands that recipe to _try_craft. Row
// text comes only from constant tables, so a change in the bag calls for no rebuild, and what the
// player can afford is not tested here. The hint has its own refresh, which rewrites it from the
// player's current distance to a lit campfire. Both methods find their nodes under this path and
// do nothing when the node is missing.
static const char* CRAFT_PANEL = "UI/HUD/CraftPanel/VBox/";

// "icon name (xN)[ fire tag]\nBahan: name xN, ..."
static std::string recipe_row_text(const Recipe& rec) {
    std::string ingredients;
    for (const RecipeInput& in : rec.inputs()) {
        // The separator goes before every ingredient but the first, so {wood 2, stone 1} reads
        // "name x2, name x1" with no trailing comma.
        if (!ingredients.empty()) ingredients += ", ";
        ingredients += ItemDB::name_of(in.id) + " x" + std::to_string(in.qty);
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%s %s (x%d)%s\nBahan: %s", ItemDB::icon_of(rec.out).c_str(),
                  ItemDB::name_of(rec.out).c_str(), rec.qty, rec.need_fire ? " [🔥Api Unggun]" : "",
                  ingredients.c_str());
    return buf;
}

void MainSurvival::_populate_crafting_ui() {
    Node* list = get_node(std::string(CRAFT_PANEL) + "Scroll/RecipeList");
    if (!list) return;
    // Clears rows from an earlier call, so populating again replaces the list instead of doubling
    // it.
    list->free_children();
    for (const Recipe& rec : ItemDB::RECIPES) {
        HBox* row = list->make_child<HBox>(std::string(rec.id));
        row->separation = 8.0f;
        Label* text = row->make_child<Label>("LblRecipe", recipe_row_text(rec));
        text->font_size = 14;
        text->expand = true;
        text->autowrap = true;
        Button* make = row->make_child<Button>("BtnBuat", "BUAT");
        make->min_size = glm::vec2(95.0f, 42.0f);
        make->font_size = 14;
        make->tint = color_hex("#0f766e");
        const Recipe* r = &rec;  // the table is constant and outlives the panel
        // Captures the pointer by value: the loop's reference is gone by the time the button is
        // pressed.
        make->on_pressed = [this, r] { _try_craft(*r); };
        row->make_child<Control>("ScrollbarRoom")->min_size = glm::vec2(6.0f, 0.0f);  // keeps BUAT clear of the bar
    }
}

void MainSurvival::_refresh_crafting_ui() {
    Label* hint = dynamic_cast<Label*>(get_node(std::string(CRAFT_PANEL) + "LblCraftHint"));
    if (!hint) return;
    hint->text = std::string("Status Api Unggun: ") +
        (_is_near_lit_campfire(4.5) ? "DEKAT API UNGGUN MENYALA (Bisa Memasak!)"
                                    : "Jauh dari Api Unggun MENYALA (Masak terkunci — nyalakan api dulu)");
}
