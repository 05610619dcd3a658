// MainSurvival: the one controller of the game. It owns every piece of game state and the scene.
//
// The class is declared here once, grouped by subsystem. Each group's member functions are defined in
// that subsystem's folder (game/core, game/items, game/camp, ...). A subsystem that lands adds its own
// fields to its group below.
#pragma once
#include "engine/base/game_host.h"
#include "engine/scene/node3d.h"
#include "engine/scene/node_ref.h"
#include "game/camp/building_types.h"
#include "game/core/field_groups.h"
#include "game/core/item_counts.h"
#include "game/creatures/creature_grid.h"
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioPlayer;
class Button;
class Camera3D;
class Canvas;
class CharacterBody3D;
class ColorRect;
class Control;
class DrawSurface;
class HSlider;
class Label;
class Light3D;
class Panel;
class Particles3D;
class ProgressBar;
class WorldEnvironment;

class IslandTerrain;
class Animal3D;
class Chicken3D;
class Dog3D;
class Dragon3D;
class Shark3D;
struct Recipe;
struct CookRecipe;
struct StoryTrace;

// The buildings container's children by type, in container order; rebuilt when its children change.
struct BuildingIndex {
    uint64_t version = 0;
    const Node* root = nullptr;
    std::array<std::vector<Node3D*>, size_t(BuildType::Count)> by_type;
    std::vector<std::pair<Node3D*, BuildType>> acting;  // the kinds that act each step, in container order
};

// An arrow in flight; its fields beyond the object are added by the combat code.
struct Arrow {
    NodeRef<Node3D> node;
    Vector3 velocity{0.0f};
    double life = 0.0;
    double dmg = 0.0;  // fixed when it is shot
};

// The eleven one-shot sound cues, in the order of their player nodes.
enum SoundCue {
    SFX_CHOP,
    SFX_MINE,
    SFX_BOW,
    SFX_SPLASH,
    SFX_CRAFT,
    SFX_EAT,
    SFX_HIT,
    SFX_PICKUP,
    SFX_NIGHT,
    SFX_THUNDER,
    SFX_FANFARE,
    SFX_COUNT
};

// The plain fields live in groups, each with its table (game/core/field_groups.h lists them); the
// controller holds them as bases so every field keeps its own name.
class MainSurvival : public Node3D,
                     public GameHost,
                     public VitalsState,
                     public ClockState,
                     public QuestState,
                     public MovementState,
                     public StepTimers,
                     public CampState,
                     public WreckState,
                     public CreatureState,
                     public StoryState,
                     public InteractionState,
                     public ItemsState,
                     public CookingState,
                     public SettingsState {
public:
    enum State { MENU = 0, PLAYING = 1, DEAD = 2, VICTORY = 3 };

    MainSurvival();
    ~MainSurvival() override;
    const char* type_name() const override { return "MainSurvival"; }

    // ---- engine host -------------------------------------------------------------------------
    Node* root() override { return this; }
    void fixed_update(double delta) override;  // the fixed-rate update with its 26 stages
    void frame_update(double delta) override;
    void input(const InputEvent& ev) override;
    void register_console(Console& console) override;
    bool wants_quit() const override { return quit_requested; }
    void ui_text_inventory(std::string& text, std::vector<std::pair<int, bool>>& sizes) override;
    void flush_changes() override;  // refreshes the panels that show what `_mark_changed` named
    bool quit_requested = false;
    // The window closing (or SIGTERM, SIGINT): in play the world is saved first, without a toast.
    void request_quit() override;
    // Losing the window's focus pauses: the pause panel opens and the world stands still until
    // the focus comes back.
    void set_focused(bool focused) override;
    bool suspended() const override { return !window_focused; }
    bool window_focused = true;
    void screenshot_taken(const std::string& file_name) override;  // a toast names the file

    // ---- state machine and world life (core) ---------------------------------------------------
    int state = MENU;
    void _ready();  // start-up, once: builds the panels and shows the menu
    void start_fresh_world();
    void _reset_fields(field_table::Fresh when);  // the rows of the field tables that a fresh world sets then
    // the fresh world's steps (core/world_reset.cpp)
    void _clear_world_objects();
    void _clear_carried_things();
    void _give_starting_items();
    void _place_player_at_start();
    void _spawn_world_inhabitants();
    void _reset_story();
    void _start_day_music();
    void _hide_panels_for_play();
    void _show_menu();
    void _ensure_premium_skin();
    void _play_fade_transition(std::function<void()> mid_callback);
    // Wraps a fade's mid-point so that it does nothing unless the game is still PLAYING then
    // (a death during the fade must not be slept through).
    std::function<void()> _while_playing(std::function<void()> fn);
    void _enter_death();
    void _on_btn_revive_pressed();
    void _do_revive();
    void _on_btn_new_pressed();  // with a save on disk, asks first (ConfirmNewPanel)
    void _on_btn_confirm_new_pressed();
    void _on_btn_cancel_new_pressed();
    void _on_btn_continue_pressed();
    void _on_btn_retry_pressed();
    void _on_btn_quit_pressed();
    void _on_btn_exit_menu_pressed();
    void _on_btn_action_pressed();
    void _on_btn_use_pressed();
    static const char* state_name(int s);

    // ---- scene nodes (core) --------------------------------------------------------------------
    void _build_scene();  // the 3D groups, player, camera, lights, audio players; then the UI tree
    void _build_ui_tree();  // game/ui/scene_ui.cpp
    void _build_hud_controls();
    void _build_hud_panels();
    void _build_menu_panels();
    void _build_end_panels();
    IslandTerrain* terrain = nullptr;
    Node3D* resources_root = nullptr;
    Node3D* animals_root = nullptr;
    Node3D* buildings_root = nullptr;
    Node3D* critters_root = nullptr;
    Node3D* m4_root = nullptr;
    CharacterBody3D* player = nullptr;  // "PlayerBody"
    Camera3D* camera = nullptr;
    Light3D* sun_light = nullptr;
    WorldEnvironment* world_env = nullptr;
    Control* ui_root = nullptr;
    Control* hud = nullptr;
    ColorRect* fade_rect = nullptr;
    Control* toast_layer = nullptr;
    Label* lbl_death_stats = nullptr;
    // Ground height and water at a point (the terrain's height field).
    double _ground_height_at(double x, double z) const;
    bool _is_water_at(double x, double z) const;
    Vector3 _player_pos() const;

    // ---- vitals, clock and weather (core) ------------------------------------------------------
    // fields: VitalsState, ClockState
    void _update_weather(double delta);
    void _update_day_night_and_vitals(double delta, bool is_night, bool in_cave);
    static bool is_night_time(double time_of_day);
    double _body_warmth() const;  // the body item's warmth, 0 when none or unknown

    // ---- the fixed update's per-step values (core) ---------------------------------------------
    // the timers that run down by themselves: StepTimers
    bool step_is_night = false, step_in_cave = false;
    double smell_mult = 1.0;
    std::vector<Vector3> lit_campfire_positions;
    void _update_water_ripple();
    void _update_weather_emitters();
    void _request_redraws();

    // ---- sound cues and music (core) -----------------------------------------------------------
    AudioPlayer* sfx[SFX_COUNT] = {};
    AudioPlayer* bgm_player = nullptr;  // "BgmPlayer"
    AudioPlayer* night_bgm_player = nullptr;  // "NightBgmPlayer"
    void _play_sfx(SoundCue cue);
    void _update_music(bool tense);
    static const char* sound_cue_name(SoundCue cue);

    // ---- console (core) ------------------------------------------------------------------------
    struct ConsoleNote {
        std::string text, color;
    };
    std::vector<ConsoleNote> console_toasts, console_popups;  // since the console last read them
    ConsoleNote last_toast, last_popup;  // the latest of each, for `expect`
    int toast_count = 0, popup_count = 0;  // shown since start-up (or since set)
    void _note_toast_for_console(const std::string& msg, const std::string& col);
    void _note_popup_for_console(const std::string& text, const std::string& col);
    // Field access by the fields' own names, as JSON text (console_fields.cpp).
    bool console_get_field(const std::string& name, std::string& json, std::string& err);
    bool console_set_field(const std::string& name, const std::string& json, std::string& err);
    std::string console_dump();
    // Why the last save_world or load_world failed, for the console.
    std::string last_save_error;

    // ---- movement, camera and controls (core) ----------------------------------
    // fields: MovementState
    NodeRef<Node3D> active_raft;
    void _update_camera_orbit(double delta);  // stage 3
    void _update_player_movement(double delta);  // stage 7
    void _update_camera_follow(double delta);  // stage 19
    void _handle_input_event(const InputEvent& ev);
    void _on_stick_draw(Canvas& canvas);
    void _on_btn_crouch_pressed();
    void _on_btn_cam_rot_pressed();
    double breath_phase = 0.0;  // the torso's phase, radians
    // The thumb-stick: the touch that owns it (-1 none), where it went down and where it is now
    // (design pixels), and its input vector (length at most 1).
    int stick_id = -1;
    glm::vec2 stick_origin{0.0f}, stick_current{0.0f}, touch_vec{0.0f};
    glm::vec2 _movement_input() const;  // keys and stick, in world x/z, length at most 1
    double _walk_speed(bool sprinting, bool crouching, bool in_water) const;
    void _update_vessel_movement(double delta, glm::vec2 move_v);
    void _animate_walk(double delta, glm::vec2 move_v, double speed);
    void _handle_action_press(const std::string& action);
    void _handle_pad_press(const std::string& action);  // the pad's own actions, and the named ones
    void _select_slot_step(int step);  // LB / RB: the neighbouring slot, not used
    bool cam_dragging = false;  // the right mouse button turns the camera

    // ---- quests, rescue and victory (core) ----------------------------------------
    // fields: QuestState
    NodeRef<Node3D> rescue_ship;
    void _update_quest_progression();  // stage 23
    void _check_victory_conditions();
    void _trigger_victory();
    void _on_btn_endless_continue_pressed();
    void _spawn_rescue_ship();  // nothing when it exists already

    // ---- save file (core) ----------------------------------------------------------
    // Both return false (with the reason in last_save_error) when nothing was written or loaded.
    bool save_world(bool is_auto);
    bool _save_on_quit();  // the same file, with a console line instead of the toast
    bool _write_save();  // both: atomically, false (with last_save_error) when nothing was written
    bool load_world();
    void _on_btn_save_pressed();
    // The save text of the current world (one line, sorted keys), and applying a save text over a
    // fresh world; false, with nothing changed, when the text is not a JSON object.
    std::string _save_text() const;
    bool _apply_save_text(const std::string& text);

    // ---- items: bag, hotbar, equipment ---------------------------------------------------------
    static constexpr int BAG_BASE_SLOTS = 10;
    // the bag, hotbar, equipment, food ages and the camp chest: ItemsState
    // the selected slot and the gold skin's flags: ItemsState
    int _bag_capacity() const;
    double _get_speed_multiplier() const;  // the head and feet items' speed bonus
    bool _can_fit(const std::string& item_id) const;
    bool _add_item(const std::string& id, int qty, bool allow_overflow = false);
    void _remove_item(const std::string& id, int qty);
    void _select_or_use_slot(int idx);
    void _unequip_slot(const std::string& slot_name);
    void _sort_bag_items();
    void _refresh_hotbar_ui();
    void _refresh_bag_ui();
    // What a rule changed, for the panels that show it: they refresh at the next `flush_changes`.
    enum Changed : unsigned {
        CHANGED_HOTBAR = 1u << 0,
        CHANGED_BAG = 1u << 1,
        CHANGED_CRAFTING = 1u << 2,
        CHANGED_CHEST = 1u << 3,
        CHANGED_COOKING = 1u << 4,
        CHANGED_RECIPE_BOOK = 1u << 5,
        CHANGED_ITEMS = CHANGED_HOTBAR | CHANGED_BAG | CHANGED_CRAFTING,  // the bag's contents
    };
    unsigned changed_marks = 0;
    void _mark_changed(unsigned what) { changed_marks |= what; }
    void _setup_hotbar_buttons();
    void _setup_m3_equip_buttons();
    void _use_inventory_item(const std::string& item_id);
    void _consume_food(const std::string& item_id);
    void _equip_item(const std::string& item_id);
    double _get_total_defense() const;  // head and body, 0..0.75
    double _get_attack_damage() const;
    Animal3D* _find_tameable_deer() const;  // the first untamed deer in reach, in creature order
    std::string _char_stats_text() const;  // the bag panel's stats line
    void _on_bag_item_hovered(int index);
    void _on_bag_item_pressed(int index);
    std::vector<Button*> hotbar_buttons;
    std::vector<Button*> bag_grid_buttons;  // kept between refreshes; those past the kinds stay disabled or hidden
    void _use_recipe_paper(const std::string& paper_id);  // the recipe book's operation

    // ---- items: crafting, chest, merchant, spoilage --------------------------------------------
    void _populate_crafting_ui();
    void _refresh_crafting_ui();
    void _try_craft(const Recipe& rec);
    void _apply_shelter_upgrade(int target_level);  // the shelter's operation
    void _populate_merchant_ui();
    void _quick_stack_to_chest();
    std::vector<Button*> chest_grid_buttons;  // kept between refreshes, like the bag grid's
    void _on_chest_slot_pressed(int index);  // takes one of that kind, or stores from the hotbar
    void _barter(int trade_index);
    // spoilage and the preservers (items/spoilage.cpp)
    void _check_spoilage();
    void _announce_ready_preservers();  // the new-day notice of waiting products
    std::string _first_preservable_in_inventory() const;
    std::string _preserver_status_text(Node3D* node, const std::string& kind) const;

    // ---- cooking -------------------------------------------------------------------------------
    // the unlocked recipes and the cook's picks: CookingState
    Panel* cook_panel = nullptr;  // "CookPanel", created by the cooking UI
    Panel* recipe_book_panel = nullptr;  // "RecipeBookPanel"
    void _setup_m3_cook_ui();
    void _spawn_recipe_papers();
    void _on_btn_cook_pressed();
    void _refresh_cook_ui();
    void _populate_recipe_book();
    void _open_recipe_book();
    void _cook_add_ingredient(const std::string& item_id);
    void _clear_cook_selection();
    void _try_cook_free();
    void _try_cook_recipe(const std::string& rec_id);
    bool _do_cook(const CookRecipe& rec, const ItemCounts& concrete);  // false when refused
    void _unlock_recipe(const std::string& rec_id);
    bool _is_recipe_unlocked(const std::string& rec_id) const;

    // ---- camp: buildings, campfires, shelter, lighthouse, garden -------------------------------
    // the placed buildings' records: CampState
    // fields: CampState
    NodeRef<Node3D> lighthouse_site;
    void _spawn_camp_fixtures();
    void _build_lighthouse_site();
    void _update_buildings_step(double delta);  // stage 9
    void _on_new_day_morning();
    void _lay_morning_eggs();  // the coops' eggs, part of the new-day event
    void _turn_compost();  // each compost bin's waste becomes fertiliser, part of the new-day event
    std::vector<Node3D*> _get_campfire_nodes();
    std::vector<Vector3> _get_campfire_positions();
    void _collect_campfire_positions(std::vector<Vector3>& out);  // into the caller's list, no allocation once grown
    bool _is_near_lit_campfire(double max_dist);
    bool _is_campfire_lit(Node3D* node);
    double _campfire_fuel(Node3D* node);
    void _set_campfire_state(Node3D* node, bool lit, double fuel_hours);
    void _update_campfire_visual(Node3D* node);
    // buildings: placing kits, the building objects, their records, proximity (camp/buildings.cpp)
    void _place_building(const std::string& kit_id);
    Node3D* _spawn_building_node(const std::string& build_type, const Vector3& pos, double rot_y,
                                 const PropertyMap& extra = {});
    void _build_building_look(Node3D* body, const std::string& build_type);  // camp/building_looks.cpp
    void _remove_placed_building(Node3D* node);
    bool _is_near_building(const std::string& b_type, double max_dist);  // at max_dist or closer
    Node3D* _get_nearest_building(const std::string& b_type, double max_dist);  // strictly closer
    std::vector<Node3D*> _buildings_of_type(const std::string& b_type) const;  // container order
    static std::string _build_type_of(const Node* node);  // "" when it has none
    // Every building of a type in container order, queued ones included (callers skip them); valid
    // until the container's children change.
    const std::vector<Node3D*>& _buildings_of(BuildType type) const;
    // Makes the building and appends its record, linked to it.
    Node3D* _add_placed_building(const std::string& build_type, const Vector3& pos, double rot);
    // The live building made with a record, if it is still in the container.
    Node3D* _linked_building(const BuildingRecord& r) const;
    mutable BuildingIndex building_index;
    std::vector<std::pair<Node3D*, BuildType>> building_step_scratch;
    // campfires (camp/campfires.cpp)
    Node3D* _get_nearest_campfire(double max_dist);
    bool _any_campfire_lit();
    void _light_campfire(Node3D* node, double fuel_hours = 1.0);
    void _interact_campfire(Node3D* fire);
    void _on_friction_done(Node3D* node);  // null when the fire is gone by then
    // the other camp buildings' operations
    void _spawn_camp_props();
    void _build_shelter_visual(Node3D* root);
    void _apply_crop_visual(Node3D* bed);
    void _sync_all_coop_chickens();  // the pet chickens to the coops' counts
    void _set_signal_fire_state(Node3D* node, bool lit);
    void _interact_farm_plot(Node3D* plot);
    std::string _choose_seed_to_plant() const;  // the seed id a farm plot would take now, or ""
    bool _garden_is_ready(Node3D* bed) const;
    void _interact_chicken_coop(Node3D* coop);
    void _interact_compost_bin(Node3D* bin);
    void _interact_toilet(Node3D* toilet);
    // garden, traps, coops and compost (camp/garden.cpp, traps.cpp, coops.cpp)
    int _garden_need_days(Node3D* bed) const;  // 2 when fertilised, else 3
    void _update_garden_growth(Node3D* bed);  // "growth" and the sprouts' size from the days grown
    void _update_timed_growth(Node3D* bed, double delta);  // a plot planted with no crop
    Node3D* _get_coop_with_space();  // the first coop under 3 chickens, or null
    void _sync_coop_chickens(Node3D* coop);  // the pet chickens to this coop's count
    void _spring_trap(Node3D* trap);  // its record and its object go
    bool _step_chicken_trap(Node3D* trap);  // each true when the trap sprang
    bool _step_game_trap(Node3D* trap, bool takes_tigers);
    bool _step_spike_trap(Node3D* trap);
    void _interact_signal_fire(Node3D* fire);
    void _try_upgrade_lighthouse();
    void _sleep_in_shelter();
    // shelter and sleep (camp/shelter.cpp); lighthouse and signal fire (camp/lighthouse.cpp)
    int _camp_storage_capacity() const;  // kinds the camp chest holds at this shelter level
    Node3D* _get_camp_shelter();  // the shelter nearest CAMP_POS, null when none
    ItemCounts _lighthouse_stage_cost(int stage) const;  // in paying order; empty past stage 3
    void _refresh_lighthouse_visual();

    // ---- world: terrain, landmarks, harvest nodes, shipwreck, sea ------------------------------
    NodeRef<Node3D> shipwreck_node;
    // fields: WreckState
    void _build_shipwreck();
    void _spawn_east_beach_dock();
    void _update_open_sea_danger();  // while riding: the open-sea warning and the tentacle
    void _tentacle_attack();
    static inline const Vector3 SHIPWRECK_POS{-55.0f, 0.0f, -50.0f};
    static constexpr double SAFE_SEA_RADIUS_RAFT = 78.0;  // flat metres from the origin
    static constexpr double SAFE_SEA_RADIUS_SAIL = 95.0;

    // ---- creatures: wildlife, dragon, chickens, dog, sharks, populations -----------------------
    NodeRef<Animal3D> tamed_pet;
    NodeRef<Dog3D> dog;
    NodeRef<Dragon3D> dragon;
    // fields: CreatureState
    std::vector<NodeRef<Shark3D>> sharks;
    void _spawn_wildlife(int count, const std::string& species = "");
    void _spawn_v2_wildlife();
    void _spawn_dog();
    void _spawn_wild_chickens(int count);
    int _tiger_spawn_count(int base);
    void _spawn_blood_skeletons();
    void _on_nightfall_predation();
    void _spawn_cave_monsters(int count);
    void _step_wildlife_all(double delta);  // stage 15
    // populations and night raids (creatures/populations.cpp)
    Animal3D* _spawn_v2_animal(const std::string& sp, Vector3 pos);  // exactly at pos, all three events
    Animal3D* _add_animal(const std::string& sp, Vector3 pos, bool with_poison);
    Vector3 _random_forest_pos();
    void _on_animal_poisoned(double duration, double dps);
    void _step_dragon(Animal3D* dragon_node, double delta);  // the dragon's own step, stage 15
    // the dragon's spawn and its two events (creatures/dragon_control.cpp)
    void _spawn_dragon();  // nothing once dragon_dead
    void _on_dragon_fire(double dmg);
    void _on_dragon_alerted();
    std::vector<Animal3D*> live_animals_scratch;  // reused by each step's walk over the creatures
    // The creatures of animals_root by where they stand, for every "who is near here" of a step;
    // each question brings it up to date first. Positions are the container's (it is never moved).
    mutable CreatureGrid creature_grid;
    // The creatures that may lie within r of at (a world position), living or not, in container
    // order. The list is the caller's for as long as it holds it: an ask made while one is walked
    // (from an event inside the walk) fills a list of its own. Lists are kept: no allocation per step.
    class NearbyCreatures {
    public:
        NearbyCreatures(const MainSurvival& g, Vector3 at, double r);
        ~NearbyCreatures() { depth_--; }
        NearbyCreatures(const NearbyCreatures&) = delete;
        NearbyCreatures& operator=(const NearbyCreatures&) = delete;
        std::vector<Animal3D*>::const_iterator begin() const { return list_->begin(); }
        std::vector<Animal3D*>::const_iterator end() const { return list_->end(); }
        size_t size() const { return list_->size(); }

    private:
        size_t& depth_;
        std::vector<Animal3D*>* list_;
    };
    mutable std::vector<std::unique_ptr<std::vector<Animal3D*>>> nearby_lists;  // one per open ask
    mutable size_t nearby_open = 0;
    NearbyCreatures _creatures_near(Vector3 at, double r) const { return NearbyCreatures(*this, at, r); }
    // The console's spawn: wired as the game's own spawners wire that species; false with err for
    // an unknown species or the dragon (the story world places it).
    bool _spawn_from_console(const std::string& sp, double x, double z, std::string& err);
    void _step_critters(double delta);  // stage 16
    // the dog and the chickens (creatures/critters.cpp)
    void _on_dog_barked(Vector3 at);
    void _on_dog_found(const std::string& item_id);
    Chicken3D* _spawn_chicken_at(Vector3 pos);  // a wild one, with its killed event
    Chicken3D* _add_chicken(Vector3 pos, bool wild);  // either kind, with its killed event
    void _on_chicken_killed(Chicken3D* chicken, Vector3 pos);
    std::vector<Chicken3D*> _living_chickens(bool wild) const;  // container order
    std::vector<Chicken3D*> live_chickens_scratch;  // reused by each step's walk over the critters
    void _step_sharks(double delta);  // stage 17
    // sharks and sea life (creatures/sea_creatures.cpp), spawned with the story world
    void _spawn_sharks();
    void _spawn_sea_life();
    void _on_shark_attacked(double dmg, Vector3 push_dir);

    // ---- interaction: context action, prompt, combat, fishing ----------------------------------
    std::vector<Arrow> arrows;
    // fields: InteractionState
    // fishing and the prompt line (interaction/fishing.cpp, context_prompt.cpp); the controls are
    // looked up once, the first time they are needed
    Control* fishing_panel = nullptr;  // "UI/HUD/FishingPanel"
    ProgressBar* fish_bar = nullptr;  // its "VBox/FishBar"
    Label* lbl_bait = nullptr;  // its "VBox/LblBait"
    Label* lbl_prompt = nullptr;  // "UI/HUD/LblPrompt"
    void _find_fishing_controls();
    void _setup_fishing_zone();  // the green window drawn over the bar, made once at start-up
    void _set_prompt(const char* text);  // only touches the label when the text changed
    // Prompt texts that other code builds for us (the lighthouse's cost, a preserver's state) are
    // kept while what they depend on stays the same, so standing beside them costs nothing per step.
    struct PromptCache {
        int row = 0;
        uint64_t node_id = 0;
        int a = 0, b = 0;
        std::string input, text;
    } prompt_cache;
    void _perform_context_action();
    void _update_fishing_bar(double delta);  // stage 5
    void _update_arrows(double delta);  // stage 6
    void _update_context_prompt_and_target_lock();  // stage 24
    void _remove_ground_items();
    // the action key's branches (interaction/context_action.cpp, water_actions.cpp, ground_items.cpp)
    Node3D* _spawn_ground_item(const std::string& item_id, int qty, const Vector3& pos);
    Node3D* _get_nearest_ground_item(double max_dist);
    void _pick_up_ground_item(Node3D* item);
    double _player_yaw() const;
    Vector3 _player_facing() const;  // horizontal unit vector the avatar faces
    bool _facing_water() const;  // the point 2.6 m ahead or the player's own spot is water
    std::string _equipped_in(const std::string& slot) const;
    bool _has_fishing_rod() const;
    void _place_player(const Vector3& pos);
    bool _try_vessel_action();
    bool _try_merchant();
    bool _try_cave_doors();
    bool _try_spring_water();
    bool _try_sea_bath();
    bool _try_sea_water();
    bool _try_harvest();
    bool _try_grass_or_dig();
    bool _try_rain_water();
    bool _try_relief_in_bushes();
    // operations of other subsystems the action calls
    void _resolve_fishing_bite();
    void _start_fishing();
    void _shoot_arrow();
    bool _try_melee_strike();
    // hits, kills and drops (interaction/combat.cpp)
    void _on_animal_killed(Animal3D* animal, Vector3 pos);
    void _on_predator_attacked(double dmg, bool is_slam);
    Animal3D* _first_wildlife_within(Vector3 at, double reach);  // container order, living, untamed
    // A wild chicken the strike or an arrow can hit, and the hit itself (the chickens' own code).
    Node3D* _first_wild_chicken_within(Vector3 at, double reach);
    void _hit_wild_chicken(Node3D* chicken, double dmg, Vector3 from_pos);
    bool _try_feed_dog();
    Node3D* _get_nearest_vessel(double max_dist);
    void _loot_shipwreck();
    Node3D* _get_nearest_trace(double max_dist);
    void _interact_trace(Node3D* trace);
    void _refresh_chest_ui();
    void _interact_preserver(Node3D* node, const std::string& kind);

    // ---- story: traces, titles, codex ----------------------------------------------------------
    // the traces found, the titles and the gold chest: StoryState
    void _spawn_m4_world();
    void _refresh_codex_m4();
    // traces (story/traces.cpp, trace_looks.cpp), titles and the codex (story/codex.cpp)
    void _spawn_darma_traces();
    Node3D* _make_trace_visual(const StoryTrace& trace);  // the placed trace, under the story container
    void _show_story_panel(const std::string& title, const std::string& body);
    void _check_all_traces();
    void _grant_title(const std::string& title);  // nothing when already held

    // ---- ui: HUD, toasts, panels, settings ------------------------------------------------------
    // fields: SettingsState
    ProgressBar* temp_bar = nullptr;
    ProgressBar* hygiene_bar = nullptr;
    // The HUD's nodes read every step, looked up by path again only after the tree changed.
    struct HudLookups {
        NodeAtPath<ProgressBar> hp_bar{"UI/HUD/VitalsBox/HPBar"}, hunger_bar{"UI/HUD/VitalsBox/HungerBar"},
            thirst_bar{"UI/HUD/VitalsBox/ThirstBar"}, stamina_bar{"UI/HUD/VitalsBox/StaminaBar"};
        NodeAtPath<Label> time_label{"UI/HUD/TopRight/LblTime"}, weather_label{"UI/HUD/TopRight/LblWeather"},
            quest_label{"UI/HUD/QuestBanner/LblQuest"};
        NodeAtPath<DrawSurface> minimap{"UI/HUD/MinimapPanel/MinimapDraw"}, flash{"UI/HUD/FlashOverlay"},
            stick{"UI/HUD/StickOverlay"}, map_canvas{"UI/HUD/WorldMapPanel/VBox/MapCanvas"};
        NodeAtPath<> map_panel{"UI/HUD/WorldMapPanel"};
        std::vector<NodeAtPath<>> modals;  // under the HUD, in the modal set's order
        NodeAtPath<> prompt{"LblPrompt"}, action_controls{"ActionControls"};  // under the HUD
    } hud_at;
    Button* btn_crouch = nullptr;
    Button* btn_revive = nullptr;
    Panel* story_panel = nullptr;
    Label* story_title_lbl = nullptr;
    Label* story_body_lbl = nullptr;
    Label* codex_body_lbl = nullptr;
    std::string codex_base_text;
    void _update_hud();  // stage 25
    std::string _clock_label_text() const;
    int _count_live_toasts() const;
    void _draw_island_radar(Control* ctrl, Canvas& canvas, double scale_mult);
    void _setup_v2_vitals_ui();
    void _spawn_toast(const std::string& msg, const std::string& col);
    void _spawn_3d_popup(const Vector3& world_pos, const std::string& text_val, const std::string& col);
    void _on_minimap_draw(Canvas& canvas);
    void _on_world_map_draw(Canvas& canvas);
    void _on_flash_draw(Canvas& canvas);
    void _setup_m4_ui();
    void _close_all_modals_except(Control* keep);
    std::vector<Control*> _modal_panels() const;  // the modal set that exists, in its order
    bool _toggle_modal(Control* panel);  // in PLAYING: close the others, flip it; true when shown
    void _update_modal_cover();  // the prompt and action buttons hide under an open modal
    void _sync_volume_sliders();
    void _on_slider_bgm_changed(double val);
    void _on_slider_sfx_changed(double val);
    void _on_btn_craft_pressed();
    void _on_btn_bag_pressed();
    void _on_btn_map_pressed();
    void _on_btn_codex_pressed();
    void _on_btn_pause_pressed();
    void _on_btn_settings_pressed();
    void _on_btn_close_settings_pressed();
    void _on_btn_howto_pressed();
    void _on_btn_close_howto_pressed();
    void _on_btn_gfx_pressed();
    void _setup_focus_scopes();  // which panels the pad and keyboard walk, and what backs out of each
    // Run-only settings of the menu (game/ui/run_settings.cpp): the interface size and the keys of
    // the named actions. Nothing of them is saved.
    void _on_slider_ui_scale_changed(double val);
    void _on_btn_keys_pressed();
    void _on_btn_close_keys_pressed();
    void _on_btn_key_row_pressed(const std::string& action);  // the row waits for the next key
    void _on_key_captured(const std::string& action, const std::string& key);
    void _refresh_key_rows();
    void _end_key_wait();  // a row that waits for a key gives up (the panel closed)

    // ---- ui: player avatar, sky and effects ----------------------------------------------------
    Node3D* player_visual = nullptr;
    Node3D* right_arm = nullptr;
    Light3D* player_lantern = nullptr;
    Node3D* clouds_root = nullptr;
    Particles3D* rain_particles_3d = nullptr;
    Particles3D* firefly_fx = nullptr;
    Node3D* water_ripple_ring = nullptr;
    Node3D *left_leg = nullptr, *right_leg = nullptr, *left_arm = nullptr, *torso_mesh = nullptr;
    Particles3D* raft_splash_fx = nullptr;
    Particles3D* sprint_dust_fx = nullptr;
    class MeshInstance3D* torso_armor_mesh = nullptr;  // the vest, shown with some body items
    Node3D* head_mount = nullptr;  // hats go under it
    class MeshInstance3D* hand_tool_mesh = nullptr;  // the held item at the shaft's tip
    bool avatar_gold_shown = false;  // the gold trim matches premium_skin_gold
    WorldEnvironment* sky_mat = nullptr;  // the procedural sky lives in the environment
    std::shared_ptr<struct Material> cloud_mat;
    Node3D* stars_root = nullptr;  // "Stars"
    class MeshInstance3D* moon_mesh = nullptr;
    Node3D* ambient_fx = nullptr;  // "AmbientFX", hidden in low graphics
    Node3D* target_lock_ring = nullptr;  // placed and spun by the target lock
    double day_factor = 1.0, dusk_factor = 0.0;  // the schedule's last values
    void _build_player_mesh();
    void _build_player_face();
    void _apply_avatar_skin();  // the gold trim of premium_skin_gold
    void _update_player_equipment_visuals();
    void _setup_3d_fx_nodes();
    void _setup_anime_sky();
    void _update_sky_schedule(bool is_night, bool in_cave);  // vitals step 9

    // ---- shell: rewarded ads -------------------------------------------------------------------
    void _run_simulated_rewarded(std::function<void()> grant, const std::string& placement);
    void _on_btn_bonus_wood_pressed();
};
