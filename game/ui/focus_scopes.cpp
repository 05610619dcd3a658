// The menus and panels the pad and the keyboard walk with the focus ring, and what B and Esc do in each.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"

static Control* scope_at(MainSurvival& g, const char* path, std::function<void()> back) {
    Control* c = g.get_node_as<Control>(path);
    if (!c) return nullptr;
    c->focus_scope = true;
    c->on_back = std::move(back);
    return c;
}

void MainSurvival::_setup_focus_scopes() {
    // The menus: the game ignores input there, so the arrows may walk the ring as well.
    struct Menu {
        const char* path;
        std::function<void()> back;
    };
    const Menu menus[] = {
        {"UI/StartPanel", nullptr},
        {"UI/ConfirmNewPanel", [this] { _on_btn_cancel_new_pressed(); }},
        {"UI/SettingsPanel", [this] { _on_btn_close_settings_pressed(); }},
        {"UI/KeysPanel", [this] { _on_btn_close_keys_pressed(); }},
        {"UI/HowToPanel", [this] { _on_btn_close_howto_pressed(); }},
        {"UI/DeathPanel", nullptr},
        {"UI/VictoryPanel", nullptr},
    };
    for (const Menu& m : menus)
        if (Control* c = scope_at(*this, m.path, m.back)) c->arrows_navigate = true;

    // The panels of play: B closes them; Esc stays the game's (it opens the pause panel over them).
    for (Control* panel : _modal_panels()) {
        panel->focus_scope = true;
        panel->escape_backs = false;
        panel->on_back = [panel] { panel->hide(); };
    }
    if (Control* pause = get_node_as<Control>("UI/HUD/PausePanel"))
        pause->on_back = [this] { _on_btn_pause_pressed(); };
    // The story panel stands over the others and closes only by its button, B or Esc.
    scope_at(*this, "UI/HUD/StoryPanel", [this] { story_panel->hide(); });
}
