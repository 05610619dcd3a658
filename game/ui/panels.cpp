// The modal panels of play: crafting, bag, chest, merchant, map, codex, pause, cooking and recipe book,
// at most one open at a time, opened by the HUD buttons and the panel keys.
#include "engine/scene/node_ref.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"

// The modal set in its order; the fishing and story panels stay out of it, so the bar and a found
// trace's text survive a panel being opened. All are children of the HUD, with names short enough
// that looking one up allocates nothing.
static const char* MODAL_NAMES[] = {
    "CraftPanel", "BagPanel", "ChestPanel", "MerchantPanel", "WorldMapPanel", "CodexPanel", "PausePanel",
};

std::vector<Control*> MainSurvival::_modal_panels() const {
    std::vector<Control*> out;
    for (const char* name : MODAL_NAMES)
        if (Control* c = hud ? dynamic_cast<Control*>(hud->find_child(name)) : nullptr) out.push_back(c);
    // The cooking panels are made by the cooking UI and may not exist.
    if (cook_panel) out.push_back(cook_panel);
    if (recipe_book_panel) out.push_back(recipe_book_panel);
    return out;
}

void MainSurvival::_close_all_modals_except(Control* keep) {
    for (Control* panel : _modal_panels())
        if (panel != keep) panel->hide();
    _update_modal_cover();
}

// An open panel covers the play controls: neither the prompt nor the action buttons show
// through it or take a press meant for it. Runs every step, so it makes no list.
void MainSurvival::_update_modal_cover() {
    if (hud_at.modals.empty())
        for (const char* name : MODAL_NAMES) hud_at.modals.emplace_back(name);
    bool covered = (cook_panel && cook_panel->visible) || (recipe_book_panel && recipe_book_panel->visible);
    for (NodeAtPath<>& at : hud_at.modals)
        if (const Node* panel = at.from(hud)) covered |= panel->visible;
    for (NodeAtPath<>* at : {&hud_at.prompt, &hud_at.action_controls})
        if (Node* n = at->from(hud)) n->visible = !covered;
}

// Closes the others, then flips the panel. Returns whether it is shown now; false when refused.
bool MainSurvival::_toggle_modal(Control* panel) {
    if (state != PLAYING || !panel) return false;
    _close_all_modals_except(panel);
    panel->visible = !panel->visible;
    _update_modal_cover();
    return panel->visible;
}

void MainSurvival::_on_btn_craft_pressed() {
    if (state != PLAYING) return;
    _toggle_modal(get_node_as<Control>("UI/HUD/CraftPanel"));
    _refresh_crafting_ui();
}

void MainSurvival::_on_btn_bag_pressed() {
    if (state != PLAYING) return;
    _toggle_modal(get_node_as<Control>("UI/HUD/BagPanel"));
    _refresh_bag_ui();
}

void MainSurvival::_on_btn_map_pressed() {
    if (state != PLAYING) return;
    _toggle_modal(get_node_as<Control>("UI/HUD/WorldMapPanel"));
    if (DrawSurface* map = get_node_as<DrawSurface>("UI/HUD/WorldMapPanel/VBox/MapCanvas")) map->queue_redraw();
}

void MainSurvival::_on_btn_codex_pressed() { _toggle_modal(get_node_as<Control>("UI/HUD/CodexPanel")); }

void MainSurvival::_on_btn_cook_pressed() {
    if (_toggle_modal(cook_panel)) _refresh_cook_ui();
}

// The pause panel does not stop the world; it only gathers the settings and the way out.
void MainSurvival::_on_btn_pause_pressed() {
    if (state != PLAYING) return;
    _sync_volume_sliders();
    _toggle_modal(get_node_as<Control>("UI/HUD/PausePanel"));
}
