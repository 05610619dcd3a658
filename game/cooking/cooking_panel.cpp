// The cook panel and the recipe book: built once at start-up, their lists rebuilt on every refresh.
#include "engine/ui/controls.h"
#include "game/cooking/v2_cooking.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/ui/panel_makers.h"
#include <cstdio>

using namespace panel_makers;

// Builds two hidden modal panels under the HUD, one for free cooking and one for known recipes,
// and fills them from the game's state. Setup makes the fixed widgets and gives them names; the
// refill functions find them again by path, so those names and the path strings must agree.
// Ingredient and dish rows are freed and made anew on each refill, and their buttons call back
// into MainSurvival, which holds the picks and does the cooking. Without a HUD the panels are not
// built, and the functions that need them return early.
static const glm::vec2 PANEL_SIZE{720.0f, 520.0f};
static const Color PANEL_BG{0.035f, 0.06f, 0.10f, 0.9f};
static const Color ROW_BG{1.0f, 1.0f, 1.0f, 0.045f};
static const Color ROW_BG_WARM{0.98f, 0.57f, 0.24f, 0.09f};  // an unlocked dish

static const char* NOTHING_PICKED = "Bahan dipilih: (belum ada — ketuk bahan di bawah, lalu MASAK)";
static const char* NO_INGREDIENTS = "Tas tidak berisi bahan masak. Berburu, mancing, atau panen kebun dulu.";
static const char* BOOK_HINT =
    "Resep terbuka: iseng masak di api unggun, atau pakai kertas resep yang ditemukan di dunia.";
static const char* LOCKED_TEXT = "??? Resep terkunci\n(Coba masak sendiri di api unggun, atau cari kertas resep.)";

// A hidden panel centred on the screen, with a header of an icon, the title and a close button.
static Panel* add_cook_modal(Node* hud, const char* name, const char* icon, const char* title, VBox** box_out,
                             std::function<void()> on_close) {
    Panel* p = hud->make_child<Panel>(name);
    p->size = PANEL_SIZE;
    p->centred_x = p->centred_y = true;
    p->bg_color = PANEL_BG;
    p->border_color = color_hex("#fb923c55");
    p->corner_radius = 14.0f;
    p->margin = 16.0f;
    p->mouse_pass = false;
    p->hide();
    VBox* box = p->make_child<VBox>("VBox");
    box->separation = 10.0f;
    HBox* header = box->make_child<HBox>("Header");
    header->separation = 8.0f;
    add_label(header, "LblIcon", icon, 22, TEXT_MAIN);
    // The title takes the spare width, which pushes the close button to the right edge.
    add_label(header, "LblTitle", title, 22, color_hex("#facc15"))->expand = true;
    add_button(header, "BtnClose", " X ", 15, std::move(on_close), color_hex("#7f1d1d"));
    *box_out = box;
    return p;
}

// A list that scrolls inside the panel's spare height.
static VBox* add_scroll_list(VBox* box, const char* list_name) {
    // The container has the same name in both panels, so a list is always found at VBox/Scroll/
    // plus its own name.
    ScrollContainer* scroll = box->make_child<ScrollContainer>("Scroll");
    scroll->expand = true;
    VBox* list = scroll->make_child<VBox>(list_name);
    list->separation = 6.0f;
    return list;
}

void MainSurvival::_setup_m3_cook_ui() {
    // The top-bar button has its own lookup and comes before the HUD check, so it can exist even
    // when no panel is built.
    if (Node* top_btns = get_node("UI/HUD/TopRight/TopBtns"))
        add_button(top_btns, "BtnCook", "MASAK (M)", 14, [this] { _on_btn_cook_pressed(); });
    if (!hud) return;

    VBox* box = nullptr;
    // The close button and the top-bar button share one handler, so a change to that handler
    // affects both.
    cook_panel = add_cook_modal(hud, "CookPanel", "🍳", "MASAK DI API UNGGUN", &box, [this] { _on_btn_cook_pressed(); });
    // Starts empty because _refresh_cook_ui writes the text from the fire and the bag.
    add_label(box, "LblFire", "", 14, TEXT_SOFT)->autowrap = true;
    add_label(box, "LblSelected", NOTHING_PICKED, 15, color_hex("#fef08a"))->autowrap = true;
    add_scroll_list(box, "IngredientList");
    HBox* buttons = box->make_child<HBox>("Buttons");
    buttons->separation = 8.0f;
    // Equal widths: each starts from the same minimum and takes the same share of the rest.
    for (Button* b :
         {add_button(
              buttons, "BtnMasak", "MASAK", 16, [this] { _try_cook_free(); }, color_hex("#c2410c")),
          add_button(buttons, "BtnBersihkan", "BERSIHKAN", 16, [this] { _clear_cook_selection(); }),
          add_button(
              buttons, "BtnBukuResep", "BUKU RESEP", 16, [this] { _open_recipe_book(); }, color_hex("#0f766e"))}) {
        // Three minimum widths of 200 and two gaps of 8 need 616, which fits the panel's 720.
        b->min_size.x = 200.0f;
        b->expand = true;
    }

    // The handler reads recipe_book_panel through this when pressed, so it does not matter that
    // the member is assigned only after the call returns. From here on box points into the second
    // panel.
    recipe_book_panel =
        add_cook_modal(hud, "RecipeBookPanel", "📖", "BUKU RESEP", &box, [this] { recipe_book_panel->hide(); });
    add_label(box, "LblHint", BOOK_HINT, 14, TEXT_SOFT)->autowrap = true;
    add_scroll_list(box, "RecipeList");
}

void MainSurvival::_open_recipe_book() {
    if (!recipe_book_panel) return;
    // No panel is spared here, so the book must be shown after this call and not before it.
    _close_all_modals_except(nullptr);
    recipe_book_panel->show();
    _update_modal_cover();
    _populate_recipe_book();
}

// One row: a soft background, the text filling the room and a button at the right, both
// centred on the row's height.
static Button* add_row(Node* list, const std::string& name, const std::string& text, const char* btn_name,
                       const std::string& btn_text, Color tint, Color bg, Color text_color) {
    Panel* row = list->make_child<Panel>(name);
    row->bg_color = bg;
    row->border_color = Color(0.0f);
    row->corner_radius = 8.0f;
    row->margin = 6.0f;
    HBox* line = row->make_child<HBox>("Line");
    line->separation = 8.0f;
    Label* lbl = add_label(line, "LblText", text, 15, text_color);
    lbl->expand = true;
    lbl->autowrap = true;
    lbl->valign = VAlign::Center;
    // A box container stretches its children across, so a column with springs keeps the button small.
    VBox* col = line->make_child<VBox>("BtnCol");
    col->separation = 0.0f;
    col->make_child<Control>("Above")->expand = true;
    // The button gets no handler here; the caller sets on_pressed on the returned button or
    // disables it.
    Button* b = add_button(col, btn_name, btn_text, 14, nullptr, tint);
    b->min_size = glm::vec2(96.0f, 34.0f);
    col->make_child<Control>("Below")->expand = true;
    line->make_child<Control>("ScrollbarRoom")->min_size = glm::vec2(6.0f, 0.0f);  // keeps the button clear of the bar
    return b;
}

void MainSurvival::_refresh_cook_ui() {
    if (!cook_panel) return;
    const std::string base = "UI/HUD/CookPanel/VBox/";
    if (Label* fire = get_node_as<Label>(base + "LblFire")) {
        // The second text names sushi and salad because only those recipes have need_fire false.
        fire->text = _is_near_lit_campfire(4.5)
            ? "Api: MENYALA — bisa masak di sini."
            : "Api: PADAM / jauh — masak butuh api unggun menyala (sushi & salad bisa tanpa api).";
        // The wok is only looked for, so one in the bag is enough and its count is not shown.
        fire->text += std::string(" Wajan: ") +
            (inventory.get("wajan") > 0 ? "ADA di tas" : "BELUM ADA (buat dari 1 besi di Craft)") + ".";
    }
    if (Label* sel = get_node_as<Label>(base + "LblSelected")) {
        if (cook_selected.empty()) {
            sel->text = NOTHING_PICKED;
        } else {
            std::string picks;
            // Picks appear in the order they were chosen. The empty test puts a comma before each
            // part but the first, as in "A x2, B x1".
            for (const auto& [id, n] : cook_selected)
                picks += (picks.empty() ? "" : ", ") + ItemDB::name_of(id) + " x" + std::to_string(n);
            sel->text = "Bahan dipilih: " + picks;
        }
    }
    Node* list = get_node(base + "Scroll/IngredientList");
    if (!list) return;
    // Old rows go first, so the child count below sees only what this pass adds.
    list->free_children();
    for (const auto& [id, qty] : inventory) {
        if (!V2Cooking::is_cook_ingredient(id)) continue;
        char text[256];
        std::snprintf(text, sizeof text, "%s %s (x%d di tas)", ItemDB::icon_of(id).c_str(), ItemDB::name_of(id).c_str(),
                      qty);
        Button* add = add_row(list, id, text, "BtnAdd", "+1", color_hex("#0f766e"), ROW_BG, TEXT_MAIN);
        // The button stops at what the bag holds: with 3 in the bag and 2 picked, 1 is left and it
        // stays enabled; with 3 picked, 0 is left and it is disabled.
        add->disabled = qty - cook_selected.get(id) <= 0;
        const std::string item_id = id;
        // The press rebuilds this list and frees the button, so the handler works on its own copy.
        add->on_pressed = [this, item_id] {
            // item_id lives inside the handler and goes with the button; this copy on the stack
            // lasts until the call returns.
            const std::string picked = item_id;
            _cook_add_ingredient(picked);
        };
    }
    // Counts rows, not bag entries, so a bag holding only things that cannot be cooked shows the
    // hint too.
    if (list->child_count() == 0) add_label(list, "LblEmpty", NO_INGREDIENTS, 15, TEXT_SOFT)->autowrap = true;
}

void MainSurvival::_populate_recipe_book() {
    Node* list = get_node("UI/HUD/RecipeBookPanel/VBox/Scroll/RecipeList");
    if (!list) return;
    list->free_children();
    for (const CookRecipe& rec : V2Cooking::COOK_RECIPES) {
        // The table holds a view; the row name and the handler need a string of their own.
        const std::string id(rec.id);
        if (!_is_recipe_unlocked(id)) {
            Button* locked = add_row(list, id, LOCKED_TEXT, "BtnTerkunci", "TERKUNCI", BTN_BG, ROW_BG, TEXT_SOFT);
            locked->disabled = true;
            continue;
        }
        const std::string text = ItemDB::icon_of(rec.out) + " " + ItemDB::name_of(rec.out) +
            "\nBahan: " + V2Cooking::req_display(rec) + "\nEfek: " + V2Cooking::effect_text(rec.out);
        // The button is enabled whatever the bag holds or the fire does; this row checks neither
        // before it calls _try_cook_recipe.
        Button* cook = add_row(list, id, text, "BtnMasak", "MASAK", color_hex("#c2410c"), ROW_BG_WARM, TEXT_MAIN);
        cook->on_pressed = [this, id] {
            const std::string rec_id = id;
            _try_cook_recipe(rec_id);
        };  // frees this row
    }
}
