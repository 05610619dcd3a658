// The four game states and the ways between them: menu, fade, death, revive and the panel buttons.
#include "engine/base/data_dir.h"
#include "engine/base/log.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cstdio>
#include <memory>

static const char* SAVE_FILE_NAME = "kirau_wirasagi_v8_save.json";

static void set_shown(Node* from, const char* path, bool shown) {
    if (Node* n = from->get_node(path)) n->visible = shown;
}

void MainSurvival::_show_menu() {
    state = MENU;
    set_shown(this, "UI/StartPanel", true);
    set_shown(this, "UI/MenuBg", true);
    for (const char* path : {"UI/SettingsPanel", "UI/KeysPanel", "UI/HowToPanel", "UI/ConfirmNewPanel", "UI/DeathPanel",
                             "UI/VictoryPanel"})
        set_shown(this, path, false);
    _end_key_wait();
    hud->hide();
    // Tested every time: a save may have been written or removed since.
    set_shown(this, "UI/StartPanel/VBox/BtnLoad", data_dir::exists(SAVE_FILE_NAME));
}

void MainSurvival::_play_fade_transition(std::function<void()> mid_callback) {
    ColorRect* rect = fade_rect;
    tween_color_alpha(rect, 1.0f, 0.22, [rect, mid_callback] {
        if (mid_callback) mid_callback();
        tween_color_alpha(rect, 0.0f, 0.28);
    });
}

std::function<void()> MainSurvival::_while_playing(std::function<void()> fn) {
    return [this, fn] {
        if (state == PLAYING && fn) fn();
    };
}

// Death is decided only at the end of the vitals stage.
void MainSurvival::_enter_death() {
    state = DEAD;
    hud->hide();
    set_shown(this, "UI/DeathPanel", true);
    char buf[96];
    std::snprintf(buf, sizeof buf, "Bertahan Hidup Selama: %d Hari", day_count);
    if (lbl_death_stats) lbl_death_stats->text = buf;
    if (btn_revive) {
        btn_revive->show();
        btn_revive->disabled = revive_used;
        btn_revive->text = revive_used ? "REVIVE SUDAH DIPAKAI (1x)" : "BANGKIT DI TEMPAT (IKLAN, 1x)";
    }
}

void MainSurvival::_on_btn_revive_pressed() {
    if (state != DEAD) return;
    if (revive_used) {
        _spawn_toast("Revive gratis sudah dipakai (1x). Coba lagi dari awal!", "#f87171");
        return;
    }
    _spawn_toast("Iklan berhadiah (SIMULASI) diputar... bangkit sebentar lagi!", "#38bdf8");
    _run_simulated_rewarded([this] { _do_revive(); }, "revive");
}

// The player wakes where they fell; poison, warmth, hygiene and the clock keep their values.
void MainSurvival::_do_revive() {
    if (state != DEAD) return;
    revive_used = true;
    state = PLAYING;
    hp = 60.0;
    hunger = std::max(hunger, 30.0);
    thirst = std::max(thirst, 30.0);
    set_shown(this, "UI/DeathPanel", false);
    hud->show();
    _play_sfx(SFX_FANFARE);
    _spawn_toast("BANGKIT DI TEMPAT! (Revive gratis 1x sudah dipakai.)", "#34d399");
}

// A new game replaces the save at its first save, so with one on disk the player is asked first.
void MainSurvival::_on_btn_new_pressed() {
    if (!data_dir::exists(SAVE_FILE_NAME)) {
        start_fresh_world();
        return;
    }
    set_shown(this, "UI/StartPanel", false);
    set_shown(this, "UI/ConfirmNewPanel", true);
}

void MainSurvival::_on_btn_confirm_new_pressed() {
    set_shown(this, "UI/ConfirmNewPanel", false);
    start_fresh_world();
}

void MainSurvival::_on_btn_cancel_new_pressed() {
    set_shown(this, "UI/ConfirmNewPanel", false);
    set_shown(this, "UI/StartPanel", true);
}

void MainSurvival::_on_btn_continue_pressed() { load_world(); }

void MainSurvival::_on_btn_retry_pressed() { start_fresh_world(); }

void MainSurvival::_on_btn_quit_pressed() { quit_requested = true; }

// In DEAD, VICTORY or the menu there is no world worth writing: quit as it stands.
void MainSurvival::request_quit() {
    if (state == PLAYING) _save_on_quit();
    quit_requested = true;
}

void MainSurvival::screenshot_taken(const std::string& file_name) {
    if (file_name.empty()) _spawn_toast("Tangkapan layar gagal disimpan.", "#f87171");
    else _spawn_toast("📸 Tangkapan layar: screenshots/" + file_name, "#38bdf8");
}

void MainSurvival::set_focused(bool focused) {
    window_focused = focused;
    if (focused) return;
    stick_id = -1;
    touch_vec = glm::vec2(0.0f);
    cam_dragging = false;
    if (state != PLAYING) return;
    // Opens the pause panel, or keeps it open: losing the focus never closes it.
    Control* pause = get_node_as<Control>("UI/HUD/PausePanel");
    if (!pause || pause->visible) return;
    _sync_volume_sliders();
    _close_all_modals_except(pause);
    pause->show();
}

void MainSurvival::_on_btn_exit_menu_pressed() {
    save_world(false);
    set_shown(this, "UI/HUD/PausePanel", false);
    _show_menu();
}

void MainSurvival::_on_btn_action_pressed() {
    if (state == PLAYING) _perform_context_action();
}

void MainSurvival::_on_btn_use_pressed() {
    if (state == PLAYING) _select_or_use_slot(selected_slot);
}
