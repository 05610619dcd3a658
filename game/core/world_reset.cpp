// A fresh world: every field back to its starting value, the island and its inhabitants rebuilt.
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"

static void hide_path(Node* from, const char* path) {
    if (Node* n = from->get_node(path)) n->hide();
}

// The steps in their fixed order: later ones read what earlier ones set (the starting kit takes
// the fresh day as its food age; the camp fixtures are built at the fresh shelter level).
void MainSurvival::start_fresh_world() {
    if (terrain) terrain->build_world(resources_root);  // terrain, water, landmarks, harvest nodes
    _clear_world_objects();
    _reset_fields(field_table::Fresh::World);
    _clear_carried_things();
    _give_starting_items();
    _update_player_equipment_visuals();
    _place_player_at_start();
    _spawn_world_inhabitants();
    _reset_story();
    _spawn_m4_world();
    _refresh_codex_m4();
    _ensure_premium_skin();
    _mark_changed(CHANGED_ITEMS);
    _start_day_music();
    _hide_panels_for_play();
    state = PLAYING;
}

void MainSurvival::_reset_fields(field_table::Fresh when) {
    for_each_field([this, when](const auto& row) {
        if (row.fresh == when) field_table::set(*this, row, row.value);
    });
}

// Creatures, buildings, arrows, critters and ground items go, and every link into them.
void MainSurvival::_clear_world_objects() {
    animals_root->free_children();
    buildings_root->free_children();
    for (Arrow& a : arrows)
        if (Node3D* n = a.node; n && n->parent()) n->parent()->remove_child(n);
    arrows.clear();
    placed_buildings.clear();
    active_raft = nullptr;
    tamed_pet = nullptr;
    lighthouse_site = nullptr;
    critters_root->free_children();
    dog = nullptr;
    _remove_ground_items();
    shipwreck_node = nullptr;
}

// The lists and maps a fresh world empties: food ages, recipes, the bag, chest, hotbar, equipment.
void MainSurvival::_clear_carried_things() {
    food_age.clear();
    unlocked_recipes.clear();
    cook_selected.clear();
    inventory.clear();
    chest_storage.clear();
    hotbar.assign(HOTBAR_SLOTS, "");
    for (auto& slot : equipped) slot.second = "";
}

// Through the bag's own door, so they take hotbar slots in this order and start their food age.
void MainSurvival::_give_starting_items() {
    _add_item("berry", 3);
    _add_item("wood", 2);
    _add_item("korek", 5);
    _add_item("benih_kentang", 2);
    _add_item("benih_wortel", 1);
}

void MainSurvival::_place_player_at_start() {
    player->position = Vector3(20.0f, float(_ground_height_at(20.0, 22.0) + 1.0), 22.0f);
    player->velocity = Vector3(0.0f);
    camera->position = player->position + Vector3(0.0f, 11.5f, 10.2f);
    camera->look_at_from(camera->position, player->position + Vector3(0.0f, 0.9f, 0.0f));
}

// Wildlife, the camp and its fixtures, the shipwreck, the dock, the dog, chickens, recipe papers.
void MainSurvival::_spawn_world_inhabitants() {
    _spawn_wildlife(16);
    _spawn_v2_wildlife();
    _spawn_camp_fixtures();
    _build_lighthouse_site();
    _build_shipwreck();
    _spawn_east_beach_dock();
    _spawn_dog();
    _spawn_wild_chickens(5);
    _spawn_recipe_papers();
}

// The story's lists and links, and the fields the tables set with it.
void MainSurvival::_reset_story() {
    traces_found.clear();
    titles.clear();
    dragon = nullptr;
    _reset_fields(field_table::Fresh::Story);
    if (btn_crouch) btn_crouch->text = "JONGKOK (X)";
    if (rescue_ship && m4_root) m4_root->remove_child(rescue_ship);  // never left behind in a new world
    rescue_ship = nullptr;
    sharks.clear();
}

void MainSurvival::_start_day_music() {
    night_bgm_player->stop();
    if (!bgm_player->is_playing()) bgm_player->play();
}

// Every panel away, the HUD up.
void MainSurvival::_hide_panels_for_play() {
    for (const char* path : {"UI/StartPanel", "UI/MenuBg", "UI/SettingsPanel", "UI/KeysPanel", "UI/HowToPanel",
                             "UI/ConfirmNewPanel", "UI/DeathPanel", "UI/VictoryPanel", "UI/HUD/CraftPanel",
                             "UI/HUD/BagPanel", "UI/HUD/ChestPanel", "UI/HUD/MerchantPanel", "UI/HUD/WorldMapPanel",
                             "UI/HUD/CodexPanel", "UI/HUD/PausePanel", "UI/HUD/FishingPanel"})
        hide_path(this, path);
    _end_key_wait();
    if (cook_panel) cook_panel->hide();
    if (recipe_book_panel) recipe_book_panel->hide();
    hud->show();
}

void MainSurvival::_ensure_premium_skin() {
    if (premium_skin_granted) return;
    premium_skin_granted = true;
    premium_skin_gold = true;
    _add_item("skin_emas", 1, true);
}
