// The modal panels' exclusivity by key and button, their refusal outside play, the volume sliders and the graphics toggle.
#include "engine/audio/audio.h"
#include "engine/base/timers.h"
#include "engine/input/input.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "key_input.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace {

const char* const MODAL_PATHS[] = {
    "UI/HUD/CraftPanel", "UI/HUD/BagPanel",   "UI/HUD/ChestPanel", "UI/HUD/MerchantPanel",   "UI/HUD/WorldMapPanel",
    "UI/HUD/CodexPanel", "UI/HUD/PausePanel", "UI/HUD/CookPanel",  "UI/HUD/RecipeBookPanel",
};

class PanelsTest : public ::testing::Test {
protected:
    static MainSurvival* game;

    static void SetUpTestSuite() {
        AudioSystem::get().init(true);
        game = new MainSurvival();
        // Stand-ins for what the cooking UI and the sky build, so the set and the toggle have
        // every member to act on whether or not those have landed.
        if (!game->cook_panel) game->cook_panel = game->hud->make_child<Panel>("CookPanel");
        if (!game->recipe_book_panel) game->recipe_book_panel = game->hud->make_child<Panel>("RecipeBookPanel");
        if (!game->rain_particles_3d) game->rain_particles_3d = game->make_child<Particles3D>("RainFx");
        if (!game->ambient_fx) game->ambient_fx = game->make_child<Node3D>("AmbientFX");
        game->start_fresh_world();
    }
    static void TearDownTestSuite() {
        Input::get().set_handler({});
        delete game;
        game = nullptr;
        Timers::get().clear();
        Tweens::get().clear();
    }
    void SetUp() override {
        Input::get().load_default_map();
        Input::get().release_all();
        Input::get().set_handler([](const InputEvent& e) { game->input(e); });
        game->state = MainSurvival::PLAYING;
        game->hud->show();
        for (const char* path : MODAL_PATHS) node(path)->hide();
    }

    static Node* node(const std::string& path) {
        Node* n = game->get_node(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    static bool shown(const std::string& path) { return node(path)->visible; }
    static HSlider* slider(const std::string& path) { return game->get_node_as<HSlider>(path); }
    static void press(const std::string& path) {
        Button* b = game->get_node_as<Button>(path);
        ASSERT_NE(b, nullptr) << path;
        b->press();
    }
    // The modal panels shown now, by path.
    static std::vector<std::string> open_modals() {
        std::vector<std::string> out;
        for (const char* path : MODAL_PATHS)
            if (shown(path)) out.push_back(path);
        return out;
    }
};
MainSurvival* PanelsTest::game = nullptr;

struct Opener {
    const char* how;  // a key, or a button path
    const char* panel;  // the panel it toggles
    std::function<void()> open;
};

}  // namespace

// Keys and HUD buttons alike: each opens its panel alone, whatever was open, and closes it again.
TEST_F(PanelsTest, EachOpenerShowsItsPanelAloneAndTogglesItShut) {
    auto key = [](const char* k) { return [k] { feed_key(k); }; };
    auto button = [](const char* p) { return [p] { press(p); }; };
    const Opener cases[] = {
        {"key C", "UI/HUD/CraftPanel", key("C")},
        {"key I", "UI/HUD/BagPanel", key("I")},
        {"key B", "UI/HUD/BagPanel", key("B")},
        {"key N", "UI/HUD/WorldMapPanel", key("N")},
        {"key J", "UI/HUD/CodexPanel", key("J")},
        {"key M", "UI/HUD/CookPanel", key("M")},
        {"key Escape", "UI/HUD/PausePanel", key("Escape")},
        {"BtnCraft", "UI/HUD/CraftPanel", button("UI/HUD/TopRight/TopBtns/BtnCraft")},
        {"BtnBag", "UI/HUD/BagPanel", button("UI/HUD/TopRight/TopBtns/BtnBag")},
        {"BtnMap", "UI/HUD/WorldMapPanel", button("UI/HUD/TopRight/TopBtns/BtnMap")},
        {"BtnCodex", "UI/HUD/CodexPanel", button("UI/HUD/TopRight/TopBtns/BtnCodex")},
        {"BtnPause", "UI/HUD/PausePanel", button("UI/HUD/TopRight/TopBtns/BtnPause")},
        {"cook handler", "UI/HUD/CookPanel", [] { game->_on_btn_cook_pressed(); }},
    };
    for (const Opener& c : cases) {
        SCOPED_TRACE(c.how);
        for (const char* other : MODAL_PATHS) {
            if (std::string(other) == c.panel) continue;
            SCOPED_TRACE(other);
            for (const char* path : MODAL_PATHS) node(path)->hide();
            node(other)->show();
            c.open();
            EXPECT_EQ(open_modals(), std::vector<std::string>{c.panel});
            c.open();
            EXPECT_TRUE(open_modals().empty());
        }
    }
}

// An open modal panel hides the prompt line and the action buttons (so neither shows through nor
// takes a press), whichever way it opened; they come back once it closes.
TEST_F(PanelsTest, AnOpenModalHidesThePromptAndTheActionButtons) {
    Node* prompt = node("UI/HUD/LblPrompt");
    Node* actions = node("UI/HUD/ActionControls");
    auto controls_shown = [&] { return prompt->visible && actions->visible; };
    auto toggle = [](const char* p) { return [p] { game->_toggle_modal(game->get_node_as<Control>(p)); }; };
    const Opener cases[] = {
        {"key C", "UI/HUD/CraftPanel", [] { feed_key("C"); }},
        {"key I", "UI/HUD/BagPanel", [] { feed_key("I"); }},
        {"chest", "UI/HUD/ChestPanel", toggle("UI/HUD/ChestPanel")},
        {"merchant", "UI/HUD/MerchantPanel", toggle("UI/HUD/MerchantPanel")},
        {"key N", "UI/HUD/WorldMapPanel", [] { feed_key("N"); }},
        {"key J", "UI/HUD/CodexPanel", [] { feed_key("J"); }},
        {"key Escape", "UI/HUD/PausePanel", [] { feed_key("Escape"); }},
        {"key M", "UI/HUD/CookPanel", [] { feed_key("M"); }},
        {"recipe book", "UI/HUD/RecipeBookPanel", [] { game->_open_recipe_book(); }},
    };
    game->_update_hud();
    ASSERT_TRUE(controls_shown());
    for (const Opener& c : cases) {
        SCOPED_TRACE(c.how);
        c.open();
        ASSERT_TRUE(shown(c.panel));
        EXPECT_FALSE(prompt->visible);
        EXPECT_FALSE(actions->visible);
        game->_update_hud();
        EXPECT_FALSE(controls_shown());
        // closed by its own button or by hand: the next HUD update brings them back
        node(c.panel)->hide();
        game->_update_hud();
        EXPECT_TRUE(controls_shown());
        // shown without a handler (as the chest and merchant are): the HUD update still covers them
        node(c.panel)->show();
        game->_update_hud();
        EXPECT_FALSE(controls_shown());
        game->_close_all_modals_except(nullptr);
        EXPECT_TRUE(controls_shown());
    }
}

// Panels draw in tree order: every modal panel comes after every other part of the HUD (the
// story panel aside), so an open one covers the bars, the hotbar, the fishing bar, the flash and
// the stick. Toasts and the fade live outside the HUD, after it.
TEST_F(PanelsTest, ModalPanelsDrawAboveTheRestOfTheHud) {
    Node* hud = game->hud;
    auto index_of = [&](const Node* n) {
        for (int i = 0; i < hud->child_count(); i++)
            if (hud->child(i) == n) return i;
        return -1;
    };
    int first_modal = hud->child_count();
    for (const char* path : MODAL_PATHS) {
        int i = index_of(node(path));
        ASSERT_GE(i, 0) << path;
        first_modal = std::min(first_modal, i);
    }
    for (int i = 0; i < hud->child_count(); i++) {
        const Node* k = hud->child(i);
        bool modal = false;
        for (const char* path : MODAL_PATHS) modal |= k == node(path);
        if (modal || k == game->story_panel) continue;
        EXPECT_LT(i, first_modal) << k->name() << " draws above a modal panel";
    }
    const Node* ui = game->ui_root;
    int hud_at = -1, fade_at = -1, toasts_at = -1;
    for (int i = 0; i < ui->child_count(); i++) {
        if (ui->child(i) == hud) hud_at = i;
        if (ui->child(i) == game->fade_rect) fade_at = i;
        if (ui->child(i) == game->toast_layer) toasts_at = i;
    }
    EXPECT_LT(hud_at, fade_at);
    EXPECT_LT(hud_at, toasts_at);
}

// The fishing bar and a found trace's story are not modal: opening a panel leaves them up, and the
// story panel goes only with its own button.
TEST_F(PanelsTest, FishingAndStoryPanelsSurviveAModalOpening) {
    node("UI/HUD/FishingPanel")->show();
    game->story_panel->show();
    game->_on_btn_bag_pressed();
    game->_on_btn_pause_pressed();
    game->_close_all_modals_except(nullptr);
    EXPECT_TRUE(shown("UI/HUD/FishingPanel"));
    EXPECT_TRUE(shown("UI/HUD/StoryPanel"));
    // centred 640 x 300, its contents 24 px in from the sides and 20 px from top and bottom
    layout_scene_ui(game);
    Control* box = game->get_node_as<Control>("UI/HUD/StoryPanel/Pad/VBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(game->story_panel->global_pos, glm::vec2(320.0f, 210.0f));
    EXPECT_EQ(game->story_panel->global_size, glm::vec2(640.0f, 300.0f));
    EXPECT_EQ(box->global_pos, glm::vec2(344.0f, 230.0f));
    EXPECT_EQ(box->global_size, glm::vec2(592.0f, 260.0f));
    press("UI/HUD/StoryPanel/Pad/VBox/BtnCloseStory");
    EXPECT_FALSE(shown("UI/HUD/StoryPanel"));
    node("UI/HUD/FishingPanel")->hide();
}

// Outside play no key or button opens anything (the HUD buttons may still be pressed by a touch
// arriving in the step that ended the game).
TEST_F(PanelsTest, NothingOpensOutsidePlay) {
    const std::function<void()> tries[] = {
        [] { feed_key("C"); },
        [] { feed_key("I"); },
        [] { feed_key("N"); },
        [] { feed_key("J"); },
        [] { feed_key("M"); },
        [] { feed_key("Escape"); },
        [] { game->_on_btn_craft_pressed(); },
        [] { game->_on_btn_bag_pressed(); },
        [] { game->_on_btn_map_pressed(); },
        [] { game->_on_btn_codex_pressed(); },
        [] { game->_on_btn_cook_pressed(); },
        [] { game->_on_btn_pause_pressed(); },
    };
    for (int s : {MainSurvival::MENU, MainSurvival::DEAD, MainSurvival::VICTORY}) {
        SCOPED_TRACE(MainSurvival::state_name(s));
        game->state = s;
        for (auto& t : tries) t();
        EXPECT_TRUE(open_modals().empty());
    }
}

TEST_F(PanelsTest, OpeningTheMapAsksForItsRedraw) {
    DrawSurface* map = game->get_node_as<DrawSurface>("UI/HUD/WorldMapPanel/VBox/MapCanvas");
    ASSERT_NE(map, nullptr);
    const int before = map->redraw_requests;
    game->_on_btn_map_pressed();
    EXPECT_GT(map->redraw_requests, before);
}

// A gain maps to 20 log10(max(0.001, gain)) decibels on every player of its kind.
TEST_F(PanelsTest, SlidersSetDecibelsOnEveryPlayerOfTheirKind) {
    const struct {
        const char* slider;
        double value;
        double db;
        bool music;
    } cases[] = {
        {"UI/HUD/PausePanel/VBox/SliderBgm", 0.0, -60.0, true},
        {"UI/HUD/PausePanel/VBox/SliderBgm", 1.0, 0.0, true},
        {"UI/SettingsPanel/VBox/SliderBgmMenu", 0.5, 20.0 * std::log10(0.5), true},
        {"UI/HUD/PausePanel/VBox/SliderSfx", 0.0, -60.0, false},
        {"UI/SettingsPanel/VBox/SliderSfxMenu", 0.25, 20.0 * std::log10(0.25), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + std::to_string(c.value));
        HSlider* s = slider(c.slider);
        ASSERT_NE(s, nullptr);
        s->set_value_no_signal(0.7);  // so the value below is a change and fires the handler
        s->set_value(c.value);
        if (c.music) {
            EXPECT_NEAR(game->bgm_player->volume_db, c.db, 1e-4);
            EXPECT_NEAR(game->night_bgm_player->volume_db, c.db, 1e-4);
        } else {
            for (AudioPlayer* p : game->sfx) EXPECT_NEAR(p->volume_db, c.db, 1e-4) << p->name();
        }
    }
    game->_on_slider_bgm_changed(0.8);
    game->_on_slider_sfx_changed(1.0);
}

// Volumes changed in the menu's settings show on the pause panel's sliders, and the other way round.
TEST_F(PanelsTest, BothPanelsOpenWithTheCurrentVolumes) {
    game->_show_menu();
    game->_on_btn_settings_pressed();
    slider("UI/SettingsPanel/VBox/SliderBgmMenu")->set_value(0.3);
    slider("UI/SettingsPanel/VBox/SliderSfxMenu")->set_value(0.6);
    game->_on_btn_close_settings_pressed();
    game->state = MainSurvival::PLAYING;
    game->_on_btn_pause_pressed();
    ASSERT_TRUE(shown("UI/HUD/PausePanel"));
    EXPECT_NEAR(slider("UI/HUD/PausePanel/VBox/SliderBgm")->value(), 0.3, 1e-9);
    EXPECT_NEAR(slider("UI/HUD/PausePanel/VBox/SliderSfx")->value(), 0.6, 1e-9);

    slider("UI/HUD/PausePanel/VBox/SliderSfx")->set_value(0.9);
    game->_on_btn_settings_pressed();
    EXPECT_NEAR(slider("UI/SettingsPanel/VBox/SliderSfxMenu")->value(), 0.9, 1e-9);
    EXPECT_NEAR(slider("UI/SettingsPanel/VBox/SliderBgmMenu")->value(), 0.3, 1e-9);
    // syncing moved the sliders without re-applying anything through their handlers
    EXPECT_NEAR(game->sfx[SFX_CHOP]->volume_db, 20.0 * std::log10(0.9), 1e-4);
    game->_on_btn_close_settings_pressed();
    game->_on_slider_bgm_changed(0.8);
    game->_on_slider_sfx_changed(1.0);
}

TEST_F(PanelsTest, GraphicsToggleTurnsEffectsOffAndBackAndOutlivesANewWorld) {
    Button* btn = game->get_node_as<Button>("UI/HUD/PausePanel/VBox/BtnGfx");
    ASSERT_NE(btn, nullptr);
    Node* ambient = game->ambient_fx;
    ASSERT_TRUE(game->high_gfx);

    game->_on_btn_gfx_pressed();
    EXPECT_FALSE(game->high_gfx);
    EXPECT_FALSE(game->sun_light->shadow_enabled);
    EXPECT_FALSE(game->world_env->shadows_enabled);
    EXPECT_FALSE(game->world_env->glow_enabled);
    EXPECT_EQ(game->rain_particles_3d->amount, 120);
    EXPECT_FALSE(ambient->visible);
    EXPECT_EQ(btn->text, "Kualitas Grafis: HEMAT BATERAI (Low)");

    // low quality stops the rain and fireflies even in a rainy night
    game->is_raining = true;
    game->time_of_day = 22.0;
    game->step_is_night = true;
    game->_update_weather_emitters();
    EXPECT_FALSE(game->rain_particles_3d->emitting);

    game->start_fresh_world();
    EXPECT_FALSE(game->high_gfx);

    game->_on_btn_gfx_pressed();
    EXPECT_TRUE(game->high_gfx);
    EXPECT_TRUE(game->sun_light->shadow_enabled);
    EXPECT_TRUE(game->world_env->shadows_enabled);
    EXPECT_TRUE(game->world_env->glow_enabled);
    EXPECT_EQ(game->rain_particles_3d->amount, 320);
    EXPECT_TRUE(ambient->visible);
    EXPECT_EQ(btn->text, "Kualitas Grafis: TINGGI (Shadows, Bloom & 3D Rain)");
}
