// The controller's life: construction, start-up in its fixed order, and the engine's per-frame calls.
#include "game/core/main_survival.h"
#include "engine/audio/audio.h"
#include "engine/base/data_dir.h"
#include "engine/base/log.h"
#include "engine/base/timers.h"
#include "engine/ui/controls.h"
#include "game/core/save_tables.h"

MainSurvival::MainSurvival() : Node3D("MainSurvival") {
    for_each_field([this](const auto& row) { field_table::set(*this, row, row.value); });
    for (const char* slot : {"head", "body", "weapon", "tool", "bag", "feet"}) equipped[slot] = "";
    _build_scene();
    _ready();
}

// Pending grants and fades hold this controller: they go with it.
MainSurvival::~MainSurvival() { Timers::get().clear(); }

const char* MainSurvival::state_name(int s) {
    switch (s) {
    case MENU: return "MENU";
    case PLAYING: return "PLAYING";
    case DEAD: return "DEAD";
    case VICTORY: return "VICTORY";
    }
    return "MENU";
}

template <class T>
static T* find_as(Node* from, const char* path) {
    return dynamic_cast<T*>(from->get_node(path));
}

static void connect_button(Node* from, const char* path, std::function<void()> fn) {
    if (Button* b = find_as<Button>(from, path)) b->on_pressed = std::move(fn);
}

static void connect_hide(Node* from, const char* button_path, const char* panel_path) {
    Node* panel = from->get_node(panel_path);
    connect_button(from, button_path, [panel] {
        if (panel) panel->hide();
    });
}

static void connect_draw(Node* from, const char* path, std::function<void(Canvas&)> fn) {
    if (DrawSurface* d = find_as<DrawSurface>(from, path)) d->on_draw = std::move(fn);
}

// Start-up, once the scene exists. No world exists until New or Continue.
void MainSurvival::_ready() {
    // A save cut short by a crash or a kill left its temporary file beside the save.
    if (data_dir::remove_stray_temp(save_file::FILE_NAME))
        log_line("Save", "removed the temporary file of an unfinished save");
    // 1-5: avatar, effects, sky, hotbar, vitals, crafting, merchant, cooking, equipment buttons
    _build_player_mesh();
    _setup_3d_fx_nodes();
    _setup_anime_sky();
    _setup_hotbar_buttons();
    _setup_v2_vitals_ui();
    _populate_crafting_ui();
    _populate_merchant_ui();
    _setup_m3_cook_ui();
    _setup_m3_equip_buttons();

    // 6
    critters_root = make_child<Node3D>("Critters");

    // 7: the bait line of the fishing panel
    if (Node* fishing_box = get_node("UI/HUD/FishingPanel/VBox")) {
        Label* bait = fishing_box->make_child<Label>("LblBait", "Umpan: -");
        bait->align = HAlign::Center;
        bait->font_size = 15;
    }
    _setup_fishing_zone();

    // 8: equipment, close, quick-stack and sort buttons
    const std::string eq = "UI/HUD/BagPanel/VBox/BodySplit/EquipSection/";
    connect_button(this, (eq + "BtnEqHead").c_str(), [this] { _unequip_slot("head"); });
    connect_button(this, (eq + "BtnEqBody").c_str(), [this] { _unequip_slot("body"); });
    connect_button(this, (eq + "BtnEqWeapon").c_str(), [this] { _unequip_slot("weapon"); });
    connect_button(this, (eq + "BtnEqTool").c_str(), [this] { _unequip_slot("tool"); });
    connect_hide(this, "UI/HUD/ChestPanel/VBox/Header/BtnCloseChest", "UI/HUD/ChestPanel");
    connect_hide(this, "UI/HUD/MerchantPanel/VBox/Header/BtnCloseMerchant", "UI/HUD/MerchantPanel");
    connect_hide(this, "UI/HUD/WorldMapPanel/VBox/Header/BtnCloseMap", "UI/HUD/WorldMapPanel");
    connect_hide(this, "UI/HUD/CodexPanel/VBox/Header/BtnCloseCodex", "UI/HUD/CodexPanel");
    connect_button(this, "UI/HUD/ChestPanel/VBox/BtnQuickStack", [this] { _quick_stack_to_chest(); });
    connect_button(this, "UI/HUD/BagPanel/VBox/Header/BtnSortBag", [this] { _sort_bag_items(); });

    // 9: drawing surfaces
    connect_draw(this, "UI/HUD/MinimapPanel/MinimapDraw", [this](Canvas& c) { _on_minimap_draw(c); });
    connect_draw(this, "UI/HUD/WorldMapPanel/VBox/MapCanvas", [this](Canvas& c) { _on_world_map_draw(c); });
    connect_draw(this, "UI/HUD/FlashOverlay", [this](Canvas& c) { _on_flash_draw(c); });
    connect_draw(this, "UI/HUD/StickOverlay", [this](Canvas& c) { _on_stick_draw(c); });

    // 10: both music players loop
    for (AudioPlayer* music : {bgm_player, night_bgm_player}) {
        music->on_finished = [music] {
            if (!music->stream.empty()) music->play();
        };
    }

    // 11
    m4_root = make_child<Node3D>("M4Root");

    // 12: the pause panel's sliders set the starting volumes
    if (HSlider* s = find_as<HSlider>(this, "UI/HUD/PausePanel/VBox/SliderBgm")) _on_slider_bgm_changed(s->value());
    if (HSlider* s = find_as<HSlider>(this, "UI/HUD/PausePanel/VBox/SliderSfx")) _on_slider_sfx_changed(s->value());

    // 13-14
    _setup_m4_ui();
    _setup_focus_scopes();
    _show_menu();
}

void MainSurvival::frame_update(double delta) {
    // Per-frame work of the world (node shaking, sea life) runs through the nodes' own frame hooks.
}

void MainSurvival::input(const InputEvent& ev) {
    _handle_input_event(ev);
    flush_changes();
}

void MainSurvival::flush_changes() {
    const unsigned marks = changed_marks;
    changed_marks = 0;
    if (marks & CHANGED_HOTBAR) _refresh_hotbar_ui();
    if (marks & CHANGED_BAG) _refresh_bag_ui();
    if (marks & CHANGED_CRAFTING) _refresh_crafting_ui();
    if (marks & CHANGED_CHEST) _refresh_chest_ui();
    if (marks & CHANGED_COOKING) _refresh_cook_ui();
    if (marks & CHANGED_RECIPE_BOOK) _populate_recipe_book();
}
