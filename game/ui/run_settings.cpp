// The menu's run-only settings: the interface size and the keys of the named actions (never saved).
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_focus.h"
#include "game/core/main_survival.h"
#include "game/ui/panel_makers.h"
#include "game/ui/run_settings.h"
#include <cmath>
#include <cstdio>

// Lets the player resize the interface and rebind keys from the menu. Opening the keys panel
// redraws its rows from the live key map; pressing a row marks it and leaves a callback in
// UiFocus's capture_key, and the key that arrives there is cancelled, refused or bound. A refusal
// arms the same row again, while closing the panel drops the callback. The action strings here tie
// it together: they are the key map's keys and also the ends of the button names the rows are
// found by.
const KeyRow KEY_ROWS[13] = {
    {"move_up", "Maju"},       {"move_down", "Mundur"},   {"move_left", "Kiri"},       {"move_right", "Kanan"},
    {"sprint", "Lari"},        {"crouch", "Jongkok"},     {"cam_left", "Kamera kiri"}, {"cam_right", "Kamera kanan"},
    {"interact", "Aksi"},      {"toggle_craft", "Craft"}, {"open_bag", "Tas"},         {"toggle_map", "Peta"},
    {"toggle_codex", "Codex"},
};

static const struct {
    const char* sdl;
    const char* shown;
} KEY_NAMES[] = {
    {"Left", "←"},
    {"Right", "→"},
    {"Up", "↑"},
    {"Down", "↓"},
    {"Left Shift", "Shift kiri"},
    {"Right Shift", "Shift kanan"},
    {"Left Ctrl", "Ctrl kiri"},
    {"Right Ctrl", "Ctrl kanan"},
    {"Left Alt", "Alt kiri"},
    {"Right Alt", "Alt kanan"},
    {"Space", "Spasi"},
};

// Keys the window and the menus use before the game sees them: bound to an action they would do
// two things at once.
static const struct {
    // Compared exactly with the captured key's name; `use` is put into the refusal the player
    // reads.
    const char* key;
    const char* use;
} RESERVED_KEYS[] = {
    {"F1", "konsol"},
    {"F11", "layar penuh"},
    {"F12", "tangkapan layar"},
    {"Tab", "pindah pilihan di menu"},
    {"Return", "pilih di menu"},
    {"Keypad Enter", "pilih di menu"},
};

// These paths must match the names given when the interface tree is built; a lookup that finds
// nothing leaves that text unchanged.
static const char* KEY_GRID = "UI/KeysPanel/VBox/KeyGrid/";
static const char* KEYS_HINT = "UI/KeysPanel/VBox/LblKeysHint";
static const char* HINT_IDLE = "Pilih aksi, lalu tekan tombol barunya. Tombol milik aksi lain ditukar.";
static const Color ROW_WAITING{0.55f, 0.40f, 0.06f, 0.95f};  // amber: this row takes the next key

// A key without an entry keeps its own name, so letters and digits need no row in the table.
std::string key_display_name(const std::string& key) {
    for (const auto& k : KEY_NAMES)
        if (key == k.sdl) return k.shown;
    return key;
}

static std::string action_name(const std::string& action) {
    for (const KeyRow& r : KEY_ROWS)
        if (action == r.action) return r.name;
    return action;
}

// Joins the action's keys in the map's order: "Up" and "W" become "↑ / W". An action that is
// missing or has no keys shows "-".
static std::string keys_text(const std::string& action) {
    std::string out;
    auto it = Input::get().key_map().find(action);
    if (it != Input::get().key_map().end())
        for (const std::string& k : it->second) out += (out.empty() ? "" : " / ") + key_display_name(k);
    return out.empty() ? "-" : out;
}

static void show_hint(MainSurvival& g, const std::string& text, const Color& color) {
    if (Label* hint = g.get_node_as<Label>(KEYS_HINT)) {
        hint->text = text;
        hint->color = color;
    }
}

static std::string ui_scale_caption(double scale) {
    char buf[48];
    // Rounded, because 1.15 held as a float is slightly below 1.15 and plain truncation would show
    // 114 instead of 115.
    std::snprintf(buf, sizeof buf, "🔠 Ukuran Teks: %d%%", int(std::lround(scale * 100.0)));
    return buf;
}

// Live, as a window of another size would be; the next start is back at 100 %.
void MainSurvival::_on_slider_ui_scale_changed(double val) {
    set_ui_scale(float(val));
    // The caption reads the scale back instead of using `val`, so it shows the size in effect.
    if (Label* l = get_node_as<Label>("UI/SettingsPanel/VBox/LblUiScale")) l->text = ui_scale_caption(ui_scale());
}

// Rewrites text and tint together, which also clears the amber mark of a waiting row. It leaves
// capture_key alone; _end_key_wait does both.
void MainSurvival::_refresh_key_rows() {
    for (const KeyRow& r : KEY_ROWS)
        if (Button* b = get_node_as<Button>(std::string(KEY_GRID) + "BtnKey_" + r.action)) {
            b->text = std::string(r.name) + ": " + keys_text(r.action);
            b->tint = panel_makers::BTN_BG;
        }
}

void MainSurvival::_on_btn_keys_pressed() {
    _refresh_key_rows();
    show_hint(*this, HINT_IDLE, panel_makers::TEXT_SOFT);
    if (Node* n = get_node("UI/SettingsPanel")) n->visible = false;
    if (Node* n = get_node("UI/KeysPanel")) n->visible = true;
}

void MainSurvival::_on_btn_close_keys_pressed() {
    // Without this a row could still be waiting behind the closed panel, and the next key press
    // would rebind it.
    _end_key_wait();
    if (Node* n = get_node("UI/KeysPanel")) n->visible = false;
    if (Node* n = get_node("UI/SettingsPanel")) n->visible = true;
}

void MainSurvival::_end_key_wait() {
    UiFocus::get().capture_key = nullptr;
    _refresh_key_rows();
}

// The row says it waits; the next key press (or Esc, or the pad's B) answers it.
void MainSurvival::_on_btn_key_row_pressed(const std::string& action) {
    _refresh_key_rows();  // a row that waited before gives up
    if (Button* b = get_node_as<Button>(std::string(KEY_GRID) + "BtnKey_" + action)) {
        b->text = action_name(action) + ": tekan tombol…";
        b->tint = ROW_WAITING;
        UiFocus::get().focus(b);  // a click leaves the ring on the row that waits
    }
    show_hint(*this, "Tekan tombol baru untuk " + action_name(action) + ". Esc (atau B di gamepad) membatalkan.",
              color_hex("#facc15"));
    // `action` is captured by value because the key comes long after this call has returned.
    // Assigning replaces the callback of a row that waited before, so one row waits at a time.
    UiFocus::get().capture_key = [this, action](const std::string& key) { _on_key_captured(action, key); };
}

// Tests run in order: Escape cancels, then a fixed or reserved key is refused, and only a key that
// passes both reaches rebind, which makes the change and may itself refuse.
void MainSurvival::_on_key_captured(const std::string& action, const std::string& key) {
    const std::string name = action_name(action), shown = key_display_name(key);
    if (key == "Escape") {
        show_hint(*this, "Dibatalkan; tombol " + name + " tidak berubah.", panel_makers::TEXT_SOFT);
        _refresh_key_rows();
        return;
    }
    const char* reserved = nullptr;
    for (const auto& r : RESERVED_KEYS)
        if (key == r.key) reserved = r.use;
    // The other owner is looked up before rebind runs, since afterwards the key belongs to
    // `action` and the swap could not be reported.
    std::string other;
    for (const std::string& a : Input::get().actions_for_key(key))
        if (a != action) other = a;
    std::string refused;
    if (Input::is_fixed_key(key))
        refused = "Tombol " + shown + " tetap (1–6 hotbar, M masak, Esc jeda); pilih tombol lain.";
    else if (reserved) refused = "Tombol " + shown + " sudah dipakai untuk " + reserved + "; pilih tombol lain.";
    else if (!Input::get().rebind(action, key)) refused = "Tombol itu tidak bisa dipakai; pilih tombol lain.";
    if (!refused.empty()) {
        _on_btn_key_row_pressed(action);  // the row keeps waiting for a key it can take
        // Shown after the row is armed again, because arming writes its own hint and would
        // overwrite the reason for the refusal.
        show_hint(*this, refused + " Esc (atau B di gamepad) membatalkan.", color_hex("#f87171"));
        return;
    }
    // By now the swap is done, so keys_text(other) names the keys the other action holds after it,
    // not the one it gave up.
    if (other.empty()) show_hint(*this, name + " sekarang di tombol " + shown + ".", color_hex("#4ade80"));
    else
        show_hint(
            *this,
            name + " sekarang di tombol " + shown + "; " + action_name(other) + " pindah ke " + keys_text(other) + ".",
            color_hex("#4ade80"));
    // Redraws all rows, since a swap changes two of them and the waiting one must lose its amber
    // tint.
    _refresh_key_rows();
}
