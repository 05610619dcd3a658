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

void MainSurvival::start_fresh_world() {
    // 1: terrain, water, landmarks and harvest nodes
    if (terrain) terrain->build_world(resources_root);

    // 2-4: clear the world's objects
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

    // 5-6
    shipwreck_node = nullptr;
    wreck_loot_day = 0;
    jubah_darma_claimed = false;
    food_age.clear();
    unlocked_recipes.clear();
    cook_selected.clear();
    wreck_papers_claimed = false;
    dog_last_fed_day = 1;
    active_vessel_is_sailboat = false;
    vessel_warn_done = false;
    is_fishing_baited = false;
    is_fishing = false;
    last_relief_time = -999999.0;

    // 7: vitals
    hp = hunger = thirst = stamina = 100.0;
    poison_remaining = poison_dps = poison_popup_timer = 0.0;
    blood_skeletons_spawned_tonight = false;
    suhu = 70.0;
    higienitas = 100.0;
    fever_active = cold_active = false;
    stamina_regen_mult = 1.0;
    stamina_bonus_pool = 0.0;

    // 8
    shelter_level = 1;
    lighthouse_stage = 0;
    signal_fire_lit = rescue_pending = day100_toast_done = false;
    cooked_once = slept_once = friction_pending = false;

    // 9: clock, weather, camera, quests
    day_count = 1;
    time_of_day = 8.0;
    was_night = is_blood_moon = false;
    endless_mode = false;
    auto_saved_today = false;
    is_raining = false;
    weather_timer = 50.0;
    cam_yaw = 0.0;
    cam_dist = 11.5;
    quest_step = 0;

    // 10-11: bag, hotbar, equipment and the starting kit
    inventory.clear();
    chest_storage.clear();
    hotbar.assign(HOTBAR_SLOTS, "");
    for (auto& slot : equipped) slot.second = "";
    selected_slot = 0;
    _add_item("berry", 3);
    _add_item("wood", 2);
    _add_item("korek", 5);
    _add_item("benih_kentang", 2);
    _add_item("benih_wortel", 1);

    // 12-13: avatar, player and camera
    _update_player_equipment_visuals();
    player->position = Vector3(20.0f, float(_ground_height_at(20.0, 22.0) + 1.0), 22.0f);
    player->velocity = Vector3(0.0f);
    camera->position = player->position + Vector3(0.0f, 11.5f, 10.2f);
    camera->look_at_from(camera->position, player->position + Vector3(0.0f, 0.9f, 0.0f));

    // 14-17: the world's inhabitants and fixtures
    _spawn_wildlife(16);
    _spawn_v2_wildlife();
    _spawn_camp_fixtures();
    _build_lighthouse_site();
    _build_shipwreck();
    _spawn_east_beach_dock();
    _spawn_dog();
    _spawn_wild_chickens(5);
    _spawn_recipe_papers();

    // 18: story and companions
    traces_found.clear();
    titles.clear();
    dragon_dead = false;
    dragon = nullptr;
    gold_claimed = false;
    monsters_killed = 0;
    revive_used = false;
    is_crouching = false;
    crouch_toggle = false;
    if (btn_crouch) btn_crouch->text = "JONGKOK (X)";
    if (rescue_ship && m4_root) m4_root->remove_child(rescue_ship);  // never left behind in a new world
    rescue_ship = nullptr;
    sharks.clear();

    // 19-21
    _spawn_m4_world();
    _refresh_codex_m4();
    _ensure_premium_skin();
    _mark_changed(CHANGED_ITEMS);

    // 22: day music
    night_bgm_player->stop();
    if (!bgm_player->is_playing()) bgm_player->play();

    // 23: every panel away, the HUD up
    for (const char* path : {"UI/StartPanel", "UI/MenuBg", "UI/SettingsPanel", "UI/KeysPanel", "UI/HowToPanel", "UI/ConfirmNewPanel", "UI/DeathPanel",
                             "UI/VictoryPanel", "UI/HUD/CraftPanel", "UI/HUD/BagPanel", "UI/HUD/ChestPanel",
                             "UI/HUD/MerchantPanel", "UI/HUD/WorldMapPanel", "UI/HUD/CodexPanel", "UI/HUD/PausePanel",
                             "UI/HUD/FishingPanel"})
        hide_path(this, path);
    _end_key_wait();
    if (cook_panel) cook_panel->hide();
    if (recipe_book_panel) recipe_book_panel->hide();
    hud->show();

    // 24
    state = PLAYING;
}

void MainSurvival::_ensure_premium_skin() {
    if (premium_skin_granted) return;
    premium_skin_granted = true;
    premium_skin_gold = true;
    _add_item("skin_emas", 1, true);
}
