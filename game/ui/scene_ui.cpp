// The interface tree, built once by code: HUD, modal panels, menus, fade and toast layers.
#include "engine/ui/controls.h"
#include "engine/ui/ui_draw.h"
#include "game/core/main_survival.h"
#include "game/ui/panel_makers.h"
#include "game/ui/run_settings.h"
#include <algorithm>
#include <cmath>

// ---- the house style -------------------------------------------------------------------------
using namespace panel_makers;
static const Color PANEL_BG{0.035f, 0.06f, 0.10f, 0.86f};
static const Color PANEL_BORDER{1.0f, 1.0f, 1.0f, 0.10f};
static const Color BTN_ACCENT{0.05f, 0.45f, 0.55f, 0.95f};
static const Color BTN_DANGER{0.55f, 0.12f, 0.14f, 0.95f};

static Panel* add_panel(Node* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    Panel* p = parent->make_child<Panel>(name);
    p->position = pos;
    p->size = size;
    p->bg_color = PANEL_BG;
    p->border_color = PANEL_BORDER;
    p->corner_radius = 14.0f;
    p->margin = 16.0f;
    p->mouse_pass = false;
    return p;
}

// Menus and panels size themselves to their text, which the real fonts measure only once a window
// exists, and the screen may have any shape: the layout centres them on every frame.
static void keep_centred(Control* c) {
    c->position = glm::vec2(0.0f);
    c->centred_x = c->centred_y = true;
}

static VBox* add_vbox(Node* parent, const char* name, float separation = 8.0f) {
    VBox* b = parent->make_child<VBox>(name);
    b->separation = separation;
    return b;
}

static HBox* add_hbox(Node* parent, const char* name, float separation = 8.0f) {
    HBox* b = parent->make_child<HBox>(name);
    b->separation = separation;
    return b;
}

static ProgressBar* add_bar(Node* parent, const char* name, const std::string& caption, Color fill) {
    ProgressBar* bar = parent->make_child<ProgressBar>(name);
    bar->caption = caption;
    bar->fill = fill;
    bar->min_size = glm::vec2(240.0f, 22.0f);
    bar->value = 100.0;
    bar->mouse_pass = true;
    return bar;
}

static HSlider* add_slider(Node* parent, const char* name, double value) {
    HSlider* s = parent->make_child<HSlider>(name);
    s->min_value = 0.0;
    s->max_value = 1.0;
    s->step = 0.01;
    s->set_value_no_signal(value);
    s->min_size = glm::vec2(320.0f, 28.0f);
    return s;
}

// A caption and a slider for the music, then the same for the sound (settings and pause alike).
static void add_volume_sliders(MainSurvival* game, VBox* box, const char* bgm_name, const char* sfx_name) {
    add_label(box, "LblBgm", "🎵 Musik", 15, TEXT_SOFT);
    add_slider(box, bgm_name, 0.8)->on_changed = [game](double v) { game->_on_slider_bgm_changed(v); };
    add_label(box, "LblSfx", "🔊 Efek Suara", 15, TEXT_SOFT);
    add_slider(box, sfx_name, 1.0)->on_changed = [game](double v) { game->_on_slider_sfx_changed(v); };
}

// A header row: the panel's title on the left, then (optionally) a close button.
static HBox* add_header(VBox* box, const std::string& title) {
    HBox* header = add_hbox(box, "Header");
    Label* l = add_label(header, "LblTitle", title, 22, color_hex("#facc15"));
    l->expand = true;
    return header;
}

static Panel* add_modal(Node* hud, const char* name, const std::string& title, glm::vec2 size, VBox** box_out,
                        HBox** header_out) {
    Panel* p = add_panel(hud, name, glm::vec2(0.0f), size);
    keep_centred(p);
    p->hide();
    VBox* box = add_vbox(p, "VBox", 10.0f);
    HBox* header = add_header(box, title);
    *box_out = box;
    if (header_out) *header_out = header;
    return p;
}

// A hidden menu panel of the given width, centred, with its column and a gold title.
static VBox* add_menu_panel(Node* parent, const char* name, float width, const std::string& title, float separation) {
    Panel* panel = add_panel(parent, name, glm::vec2(0.0f), glm::vec2(width, 0.0f));
    panel->hide();
    panel->margin = 24.0f;
    keep_centred(panel);
    VBox* box = add_vbox(panel, "VBox", separation);
    add_label(box, "LblTitle", title, 26, color_hex("#facc15"), HAlign::Center);
    return box;
}

static const char* HOWTO_TEXT =
    "🏝️ Kamu terdampar di Pulau Kirau. Bertahanlah sampai kapal penyelamat datang!\n\n"
    "• Gerak: WASD / panah, Shift lari, X jongkok, Q/R putar kamera, roda mouse zoom.\n"
    "• Aksi [E / F]: tebang, tambang, ambil, makan, nyalakan api, masuk gua.\n"
    "• Hotbar [1-6]: pilih & pakai barang.\n"
    "• Panel: Tas [I], Craft [C], Peta [N], Codex [J], Masak [M], Jeda & pengaturan [Esc].\n"
    "• Gamepad: stik kiri jalan, stik kanan kamera & zoom, A aksi, X pakai slot, LB/RB pilih slot, "
    "Y jongkok, LT lari, D-pad Craft (atas) / Tas (bawah) / Peta (kiri) / Codex (kanan), Back masak, Start jeda. "
    "Di menu: D-pad pindah, A pilih, B kembali.\n"
    "• Jaga HP, lapar, haus, stamina, suhu tubuh dan higienitas.\n"
    "• Malam mulai 20:24: harimau berburu — nyalakan api unggun! Tiap hari ke-5 Blood Moon.\n"
    "• Menang: bertahan sampai Hari 100, Mercusuar tahap 3 dan Api Sinyal menyala.";

static const char* CODEX_TEXT =
    "📖 CATATAN PULAU KIRAU\n"
    "Pulau ini menyimpan jejak seorang terdampar sebelum kamu. Temukan enam jejaknya.";

void MainSurvival::_build_ui_tree() {
    ui_root = make_child<Control>("UI");
    ui_root->fill_parent = true;

    ColorRect* menu_bg = ui_root->make_child<ColorRect>("MenuBg");
    menu_bg->fill_parent = true;
    menu_bg->color = color_hex("#0b2233");

    // ---- HUD ----------------------------------------------------------------------------------
    hud = ui_root->make_child<Control>("HUD");
    hud->fill_parent = true;

    _build_hud_controls();
    _build_hud_panels();

    // ---- menus and end panels -------------------------------------------------------------------
    _build_menu_panels();
    _build_end_panels();

    // ---- layers above everything ----------------------------------------------------------------
    fade_rect = ui_root->make_child<ColorRect>("FadeRect");
    fade_rect->fill_parent = true;
    fade_rect->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    toast_layer = ui_root->make_child<Control>("ToastLayer");
    toast_layer->fill_parent = true;
    toast_layer->design_frame = true;  // toasts and floating texts keep their design-screen places
}

// The vitals, the clock and top buttons, the quest banner, the prompt, hotbar, action buttons, minimap,
// the fishing bar and the full-screen overlays.
void MainSurvival::_build_hud_controls() {
    VBox* vitals = add_vbox(hud, "VitalsBox", 5.0f);
    vitals->position = glm::vec2(16.0f, 16.0f);
    add_bar(vitals, "HPBar", "❤️ HP", color_hex("#ef4444"));
    add_bar(vitals, "HungerBar", "🍖 Lapar", color_hex("#f59e0b"));
    add_bar(vitals, "ThirstBar", "💧 Haus", color_hex("#38bdf8"));
    add_bar(vitals, "StaminaBar", "⚡ Stamina", color_hex("#a3e635"));

    VBox* top_right = add_vbox(hud, "TopRight", 4.0f);
    top_right->anchor_right = true;  // grows to the left as the row of top buttons gains buttons
    top_right->position = glm::vec2(14.0f, 14.0f);
    top_right->min_size = glm::vec2(394.0f, 0.0f);
    add_label(top_right, "LblTime", "Hari 1 — 08:00 (SIANG)", 20, TEXT_MAIN, HAlign::Right)->outline_size = 4;
    add_label(top_right, "LblWeather", "CUACA: CERAH TROPIS", 15, TEXT_SOFT, HAlign::Right)->outline_size = 3;
    HBox* top_btns = add_hbox(top_right, "TopBtns", 6.0f);
    add_button(top_btns, "BtnCraft", "🛠️ CRAFT", 14, [this] { _on_btn_craft_pressed(); });
    add_button(top_btns, "BtnBag", "🎒 TAS", 14, [this] { _on_btn_bag_pressed(); });
    add_button(top_btns, "BtnMap", "🗺️ PETA", 14, [this] { _on_btn_map_pressed(); });
    add_button(top_btns, "BtnCodex", "📖 CODEX", 14, [this] { _on_btn_codex_pressed(); });
    add_button(top_btns, "BtnSave", "💾 SIMPAN", 14, [this] { _on_btn_save_pressed(); });
    add_button(top_btns, "BtnPause", "⏸️", 14, [this] { _on_btn_pause_pressed(); });

    Panel* quest = add_panel(hud, "QuestBanner", glm::vec2(300.0f, 14.0f), glm::vec2(560.0f, 0.0f));
    quest->margin = 10.0f;
    quest->mouse_pass = true;
    Label* lbl_quest = add_label(quest, "LblQuest", "", 15, color_hex("#fef08a"), HAlign::Center);
    lbl_quest->autowrap = true;
    lbl_quest->size = glm::vec2(540.0f, 0.0f);
    // In the gap between the vitals and the top-right block (as the last frame laid them out); on
    // a narrow screen that gap is too small, so it moves down between the vitals and the minimap.
    quest->on_frame = [quest, lbl_quest, vitals, top_right](double) {
        const float left = vitals->global_pos.x + std::max(vitals->global_size.x, 240.0f) + 14.0f;
        float right = top_right->global_size.x > 0.0f ? top_right->global_pos.x - 14.0f : ui_screen_size().x - 420.0f;
        float y = 14.0f;
        if (right - left < 420.0f) {
            right = ui_screen_size().x - 214.0f - 14.0f;  // the minimap's left edge, less a gap
            y = top_right->global_pos.y + std::max(top_right->global_size.y, 80.0f) + 10.0f;
        }
        quest->size.x = std::clamp(right - left, 200.0f, 560.0f);
        quest->position = glm::vec2(std::floor(left + (right - left - quest->size.x) * 0.5f), y);
        lbl_quest->size.x = quest->size.x - 20.0f;
    };

    Label* prompt = add_label(hud, "LblPrompt", "", 18, TEXT_MAIN, HAlign::Center);
    // It ends left of the action buttons (412 from the right edge); a long line wraps above the
    // hotbar instead of running under them.
    prompt->anchor = glm::vec2(0.0f, 1.0f);
    prompt->position = glm::vec2(180.0f, 560.0f - 720.0f);
    prompt->size = glm::vec2(680.0f, 28.0f);
    prompt->autowrap = true;
    prompt->outline_size = 4;
    prompt->on_frame = [prompt](double) { prompt->size.x = ui_screen_size().x - 180.0f - 420.0f; };

    Panel* hotbar_panel = add_panel(hud, "HotbarPanel", glm::vec2(272.0f - 640.0f, 620.0f - 720.0f), glm::vec2(0.0f));
    hotbar_panel->anchor = glm::vec2(0.5f, 1.0f);
    hotbar_panel->margin = 8.0f;
    add_hbox(hotbar_panel, "HotbarBox", 6.0f);

    HBox* actions = add_hbox(hud, "ActionControls", 8.0f);
    // Right-aligned with the crouch button it gains, at the bottom right whatever the screen.
    actions->anchor = glm::vec2(1.0f, 1.0f);
    actions->position = glm::vec2(868.0f - 1280.0f, 552.0f - 720.0f);
    add_button(
        actions, "BtnAction", "✋ AKSI", 17, [this] { _on_btn_action_pressed(); }, BTN_ACCENT);
    add_button(actions, "BtnUse", "🍽️ PAKAI", 17, [this] { _on_btn_use_pressed(); });
    add_button(actions, "BtnCamRot", "🔄", 17, [this] { _on_btn_cam_rot_pressed(); });

    Panel* minimap = add_panel(hud, "MinimapPanel", glm::vec2(1066.0f - 1280.0f, 118.0f), glm::vec2(200.0f, 150.0f));
    minimap->anchor = glm::vec2(1.0f, 0.0f);
    minimap->margin = 6.0f;
    minimap->mouse_pass = true;
    minimap->make_child<DrawSurface>("MinimapDraw")->fill_parent = true;

    // Below the modal panels: an open panel covers the fishing bar, the flash and the stick too.
    Panel* fishing = add_panel(hud, "FishingPanel", glm::vec2(440.0f - 640.0f, 440.0f), glm::vec2(400.0f, 0.0f));
    fishing->anchor = glm::vec2(0.5f, 0.0f);
    fishing->hide();
    VBox* fish_box = add_vbox(fishing, "VBox", 6.0f);
    add_label(fish_box, "LblFishing", "🎣 Tahan ikan di zona hijau!", 16, TEXT_MAIN, HAlign::Center);
    ProgressBar* fish_bar = fish_box->make_child<ProgressBar>("FishBar");
    fish_bar->min_size = glm::vec2(360.0f, 22.0f);
    fish_bar->fill = color_hex("#22c55e");

    DrawSurface* flash = hud->make_child<DrawSurface>("FlashOverlay");
    flash->fill_parent = true;
    DrawSurface* stick = hud->make_child<DrawSurface>("StickOverlay");
    stick->fill_parent = true;
}

// The modal panels of play: crafting, bag, chest, merchant, world map, codex and pause.
void MainSurvival::_build_hud_panels() {
    VBox* box = nullptr;
    HBox* header = nullptr;
    add_modal(hud, "CraftPanel", "🛠️ CRAFTING", glm::vec2(620.0f, 520.0f), &box, nullptr);
    ScrollContainer* scroll = box->make_child<ScrollContainer>("Scroll");
    scroll->expand = true;
    add_vbox(scroll, "RecipeList", 6.0f);
    add_label(box, "LblCraftHint", "", 14, TEXT_SOFT)->autowrap = true;

    add_modal(hud, "BagPanel", "🎒 TAS & PERLENGKAPAN", glm::vec2(900.0f, 516.0f), &box, &header);
    add_button(header, "BtnSortBag", "🔃 RAPIKAN", 15, nullptr);
    HBox* split = add_hbox(box, "BodySplit", 14.0f);
    split->expand = true;
    VBox* bag_section = add_vbox(split, "BagSection", 8.0f);
    bag_section->expand = true;
    // At least four rows; the grid takes the section's height above the description, and only the
    // kinds that do not fit in it scroll.
    GridContainer* bag_grid = bag_section->make_child<GridContainer>("BagGrid");
    bag_grid->columns = 4;
    bag_grid->view_height = 4 * 56.0f + 3 * 6.0f;
    bag_grid->expand = true;
    Label* desc = add_label(bag_section, "LblItemDesc", "", 14, TEXT_SOFT);
    desc->autowrap = true;
    desc->min_size.y = 3 * 20.0f;  // room for three lines, so hovering a long text does not move the grid
    VBox* equip = add_vbox(split, "EquipSection", 6.0f);
    equip->min_size = glm::vec2(300.0f, 0.0f);
    add_label(equip, "LblCharStats", "STATUS KARAKTER:", 14, TEXT_MAIN)->autowrap = true;
    // The size of the bag and feet buttons that join them at start-up, so the six read as one column.
    add_button(equip, "BtnEqHead", "👒 Kepala: [Kosong]", 19, nullptr);
    add_button(equip, "BtnEqBody", "🦺 Badan: [Kosong]", 19, nullptr);
    add_button(equip, "BtnEqWeapon", "⚔️ Senjata: [Tangan Kosong]", 19, nullptr);
    add_button(equip, "BtnEqTool", "🪓 Alat: [Kosong]", 19, nullptr);

    add_modal(hud, "ChestPanel", "📦 PETI CAMP", glm::vec2(720.0f, 480.0f), &box, &header);
    add_button(header, "BtnCloseChest", "✖", 15, nullptr);
    GridContainer* chest_grid = box->make_child<GridContainer>("ChestGrid");
    chest_grid->columns = 4;
    chest_grid->expand = true;
    add_button(box, "BtnQuickStack", "⬇️ SIMPAN SEMUA BAHAN", 15, nullptr);

    add_modal(hud, "MerchantPanel", "⛵ PEDAGANG", glm::vec2(640.0f, 480.0f), &box, &header);
    add_button(header, "BtnCloseMerchant", "✖", 15, nullptr);
    add_vbox(box, "TradeList", 6.0f)->expand = true;

    add_modal(hud, "WorldMapPanel", "🗺️ PETA PULAU", glm::vec2(760.0f, 560.0f), &box, &header);
    add_button(header, "BtnCloseMap", "✖", 15, nullptr);
    DrawSurface* map_canvas = box->make_child<DrawSurface>("MapCanvas");
    map_canvas->expand = true;

    add_modal(hud, "CodexPanel", "📖 CODEX", glm::vec2(640.0f, 500.0f), &box, &header);
    add_button(header, "BtnCloseCodex", "✖", 15, nullptr);
    add_label(box, "LblCodexBody", CODEX_TEXT, 16, TEXT_MAIN)->autowrap = true;

    add_modal(hud, "PausePanel", "⏸️ JEDA", glm::vec2(520.0f, 0.0f), &box, nullptr);
    add_label(box, "LblPauseHint", "Dunia tetap berjalan selama jeda.", 14, TEXT_SOFT);
    add_volume_sliders(this, box, "SliderBgm", "SliderSfx");
    add_button(box, "BtnGfx", "Kualitas Grafis: TINGGI (Shadows, Bloom & 3D Rain)", 15,
               [this] { _on_btn_gfx_pressed(); });
    add_button(
        box, "BtnResume", "▶️ LANJUT MAIN (Esc)", 16, [this] { _on_btn_pause_pressed(); }, BTN_ACCENT);
    add_button(
        box, "BtnExitMenu", "🏠 SIMPAN & KE MENU", 16, [this] { _on_btn_exit_menu_pressed(); }, BTN_DANGER);
}

// The start menu, the new-game question, settings and how to play.
void MainSurvival::_build_menu_panels() {
    Panel* start = add_panel(ui_root, "StartPanel", glm::vec2(0.0f), glm::vec2(400.0f, 0.0f));
    start->margin = 24.0f;
    keep_centred(start);
    VBox* start_box = add_vbox(start, "VBox", 12.0f);
    add_label(start_box, "LblTitle", "🏝️ PULAU KIRAU", 36, color_hex("#facc15"), HAlign::Center);
    add_label(start_box, "LblSubtitle", "Bertahan hidup sampai kapal penyelamat datang", 14, TEXT_SOFT, HAlign::Center);
    add_button(
        start_box, "BtnNew", "🆕 MULAI BARU", 20, [this] { _on_btn_new_pressed(); }, BTN_ACCENT);
    add_button(start_box, "BtnLoad", "▶️ LANJUTKAN", 20, [this] { _on_btn_continue_pressed(); });
    add_button(start_box, "BtnSettings", "⚙️ PENGATURAN", 20, [this] { _on_btn_settings_pressed(); });
    add_button(start_box, "BtnHowTo", "❓ CARA BERMAIN", 20, [this] { _on_btn_howto_pressed(); });
    add_button(
        start_box, "BtnQuit", "🚪 KELUAR", 20, [this] { _on_btn_quit_pressed(); }, BTN_DANGER);

    // Asked before a new game replaces the saved one.
    VBox* confirm_box = add_menu_panel(ui_root, "ConfirmNewPanel", 520.0f, "🆕 MULAI BARU?", 12.0f);
    Label* confirm_text =
        add_label(confirm_box, "LblConfirmNew",
                  "Permainan yang tersimpan akan tergantikan saat permainan baru ini disimpan. Lanjutkan?", 16,
                  TEXT_MAIN, HAlign::Center);
    confirm_text->autowrap = true;
    confirm_text->min_size = glm::vec2(520.0f - 48.0f, 0.0f);
    add_button(
        confirm_box, "BtnConfirmNew", "✅ YA, MULAI BARU", 18, [this] { _on_btn_confirm_new_pressed(); }, BTN_DANGER);
    add_button(confirm_box, "BtnCancelNew", "⬅️ BATAL", 18, [this] { _on_btn_cancel_new_pressed(); });

    VBox* settings_box = add_menu_panel(ui_root, "SettingsPanel", 480.0f, "⚙️ PENGATURAN", 10.0f);
    // The interface size comes first and the keys last: the panel still opens on KEMBALI, with
    // the volumes right above it.
    add_label(settings_box, "LblUiScale", "🔠 Ukuran Teks: 100%", 15, TEXT_SOFT);
    HSlider* ui_scale_slider = add_slider(settings_box, "SliderUiScale", 1.0);
    ui_scale_slider->min_value = UI_SCALE_MIN;
    ui_scale_slider->max_value = UI_SCALE_MAX;
    ui_scale_slider->step = 0.05;
    ui_scale_slider->set_value_no_signal(1.0);
    ui_scale_slider->on_changed = [this](double v) { _on_slider_ui_scale_changed(v); };
    add_volume_sliders(this, settings_box, "SliderBgmMenu", "SliderSfxMenu");
    add_label(settings_box, "LblNote",
              "Kualitas grafis diatur dari menu jeda (Esc) saat bermain.\nUkuran teks dan tombol berlaku sampai game "
              "ditutup.",
              13, TEXT_SOFT, HAlign::Center);
    add_button(settings_box, "BtnCloseSettings", "⬅️ KEMBALI", 18, [this] { _on_btn_close_settings_pressed(); });
    add_button(settings_box, "BtnKeys", "⌨️ ATUR TOMBOL", 18, [this] { _on_btn_keys_pressed(); });

    // The keys of the named actions, two columns of rows: press one, then the new key.
    VBox* keys_box = add_menu_panel(ui_root, "KeysPanel", 640.0f, "⌨️ ATUR TOMBOL", 10.0f);
    Label* keys_hint = add_label(keys_box, "LblKeysHint", "", 14, TEXT_SOFT, HAlign::Center);
    keys_hint->autowrap = true;
    keys_hint->min_size = glm::vec2(640.0f - 48.0f, 40.0f);
    GridContainer* key_grid = keys_box->make_child<GridContainer>("KeyGrid");
    key_grid->columns = 2;
    key_grid->h_separation = key_grid->v_separation = 8.0f;
    for (const KeyRow& row : KEY_ROWS) {
        const std::string action = row.action;
        Button* b = add_button(key_grid, ("BtnKey_" + action).c_str(), row.name, 15,
                               [this, action] { _on_btn_key_row_pressed(action); });
        b->min_size = glm::vec2(292.0f, 36.0f);
    }
    add_label(keys_box, "LblKeysFixed",
              "Tetap: 1–6 hotbar, M masak, Esc jeda. Teks petunjuk di layar tetap menyebut tombol asal.", 13, TEXT_SOFT,
              HAlign::Center);
    add_button(keys_box, "BtnCloseKeys", "⬅️ KEMBALI", 18, [this] { _on_btn_close_keys_pressed(); });
    _refresh_key_rows();

    VBox* howto_box = add_menu_panel(ui_root, "HowToPanel", 760.0f, "❓ CARA BERMAIN", 12.0f);
    Label* howto_text = add_label(howto_box, "LblHowTo", HOWTO_TEXT, 16, TEXT_MAIN);
    howto_text->autowrap = true;
    howto_text->min_size = glm::vec2(760.0f - 48.0f, 0.0f);
    add_button(howto_box, "BtnCloseHowTo", "⬅️ KEMBALI", 18, [this] { _on_btn_close_howto_pressed(); });
}

// Death and victory.
void MainSurvival::_build_end_panels() {
    Panel* death = add_panel(ui_root, "DeathPanel", glm::vec2(0.0f), glm::vec2(500.0f, 0.0f));
    death->hide();
    death->margin = 24.0f;
    death->bg_color = Color(0.12f, 0.03f, 0.04f, 0.92f);
    keep_centred(death);
    VBox* death_box = add_vbox(death, "VBox", 12.0f);
    add_label(death_box, "LblTitle", "💀 KAMU PINGSAN...", 32, color_hex("#f87171"), HAlign::Center);
    lbl_death_stats = add_label(death_box, "LblDeathStats", "", 20, TEXT_MAIN, HAlign::Center);
    add_button(
        death_box, "BtnRetry", "🔁 COBA LAGI (DUNIA BARU)", 19, [this] { _on_btn_retry_pressed(); }, BTN_ACCENT);

    Panel* victory = add_panel(ui_root, "VictoryPanel", glm::vec2(0.0f), glm::vec2(720.0f, 0.0f));
    victory->hide();
    victory->margin = 24.0f;
    // Night-sea blue with a gold rim: the one panel that celebrates.
    victory->bg_color = Color(0.03f, 0.08f, 0.16f, 0.94f);
    victory->border_color = Color(0.98f, 0.8f, 0.08f, 0.85f);
    victory->border_width = 2.0f;
    keep_centred(victory);
    VBox* victory_box = add_vbox(victory, "VBox", 12.0f);
    add_label(victory_box, "LblTitle", "🚢 DISELAMATKAN!", 36, color_hex("#facc15"), HAlign::Center);
    Label* victory_stats = add_label(victory_box, "LblVictoryStats", "", 17, TEXT_MAIN, HAlign::Center);
    victory_stats->autowrap = true;
    victory_stats->size = glm::vec2(672.0f, 0.0f);
    add_button(
        victory_box, "BtnEndless", "♾️ LANJUT ENDLESS SURVIVAL", 19, [this] { _on_btn_endless_continue_pressed(); },
        BTN_ACCENT);
}

// The story panel and the buttons the scene does not carry: crouch, revive and bonus wood.
void MainSurvival::_setup_m4_ui() {
    story_panel = hud->make_child<Panel>("StoryPanel");
    story_panel->hide();
    story_panel->size = story_panel->min_size = glm::vec2(640.0f, 300.0f);
    keep_centred(story_panel);  // (320, 210) on the design screen
    story_panel->bg_color = Color(0.06f, 0.1f, 0.18f, 0.97f);
    story_panel->corner_radius = 16.0f;
    story_panel->margin = 20.0f;
    story_panel->mouse_pass = false;
    // The panel's margin is even all round; a 4 px pad on both sides makes it 24 left and right.
    HBox* pad = add_hbox(story_panel, "Pad", 4.0f);
    pad->make_child<Control>("PadLeft");
    VBox* story_box = add_vbox(pad, "VBox", 12.0f);
    story_box->expand = true;
    pad->make_child<Control>("PadRight");
    story_title_lbl = add_label(story_box, "LblStoryTitle", "", 24, color_hex("#facc15"), HAlign::Center);
    story_body_lbl = add_label(story_box, "LblStoryBody", "", 18, Color(0.9f, 0.92f, 0.95f, 1.0f), HAlign::Center);
    story_body_lbl->autowrap = true;
    story_body_lbl->expand = true;
    Button* close = add_button(story_box, "BtnCloseStory", "TUTUP", 20, [this] { story_panel->hide(); });
    close->min_size.y = 48.0f;

    if (Node* actions = get_node("UI/HUD/ActionControls"))
        btn_crouch = add_button(actions, "BtnCrouch", "JONGKOK (X)", 15, [this] { _on_btn_crouch_pressed(); });
    if (Node* death_box = get_node("UI/DeathPanel/VBox"))
        btn_revive = add_button(
            death_box, "BtnRevive", "BANGKIT DI TEMPAT (IKLAN, 1x)", 19, [this] { _on_btn_revive_pressed(); },
            Color(0.62f, 0.42f, 0.06f, 0.95f));
    if (Node* pause_box = get_node("UI/HUD/PausePanel/VBox")) {
        Button* bonus = add_button(
            pause_box, "BtnBonusWood", "BONUS KAYU x5 (IKLAN)", 18, [this] { _on_btn_bonus_wood_pressed(); },
            Color(0.62f, 0.42f, 0.06f, 0.95f));
        // It joins the settings, above the resume and leave buttons that close the panel.
        for (int i = 0; i < pause_box->child_count(); i++)
            if (pause_box->child(i)->name() == "BtnResume") {
                pause_box->move_child(bonus, i);
                break;
            }
    }

    codex_body_lbl = dynamic_cast<Label*>(get_node("UI/HUD/CodexPanel/VBox/LblCodexBody"));
    if (codex_body_lbl) codex_base_text = codex_body_lbl->text;
}
