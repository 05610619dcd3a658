// The HUD's clock and bars, the radar's dots, the flash, toast stacking and floating texts.
#include "engine/base/game_host.h"
#include "engine/base/timers.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/ui/radar_maps.h"
#include "game/world/island_terrain.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Remembers what was drawn.
struct RecordingCanvas : Canvas {
    struct Circle {
        glm::vec2 c;
        float r;
        Color col;
    };
    struct Text {
        glm::vec2 pos;
        std::string text;
        int size;
        Color col;
    };
    struct Rect {
        glm::vec2 pos, size;
        Color col;
    };
    std::vector<Circle> circles;
    std::vector<Text> texts;
    std::vector<Rect> rects;
    // Keeps position, size and colour and drops the fill flag and line width, so a test can't tell
    // a filled rectangle from an outline here.
    void draw_rect(glm::vec2 pos, glm::vec2 size, Color col, bool, float) override {
        rects.push_back({pos, size, col});
    }
    void draw_circle(glm::vec2 c, float r, Color col) override { circles.push_back({c, r, col}); }
    // Arcs, lines and polygons are swallowed. Checks such as "the last thing drawn" therefore
    // speak only of the shapes that are recorded.
    void draw_arc(glm::vec2, float, float, float, int, Color, float) override {}
    void draw_line(glm::vec2, glm::vec2, Color, float) override {}
    void draw_text(glm::vec2 pos, const std::string& t, int size, Color col) override {
        texts.push_back({pos, t, size, col});
    }
    void draw_polygon(const std::vector<glm::vec2>&, Color) override {}
    // Counts circles by radius and colour together, which is how the tests tell one kind of dot
    // from another. The radius gets a small tolerance because it is a float, and the colour is
    // compared as hex text so that it matches the literals in the tests.
    int count_circles(float r, const std::string& hex) const {
        int n = 0;
        for (auto& c : circles)
            if (std::fabs(c.r - r) < 1e-4f && color_to_hex(c.col) == hex) n++;
        return n;
    }
};

// Every test shares one game, built once for the suite. What a test changes stays changed for the
// next one unless SetUp resets it, so a test must set each value it checks and put back whatever
// could disturb others.
class HudTest : public ::testing::Test {
protected:
    static MainSurvival* game;
    // The layout pass has to follow the world's creation: the two map tests read global_size from
    // their controls and compute the expected points from it.
    static void SetUpTestSuite() {
        game = new MainSurvival();
        game->start_fresh_world();
        layout_scene_ui(game);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    // Resets only the play state, the weather flags and the toast layer. Day, time, vitals and the
    // player's position carry over from the test before.
    void SetUp() override {
        game->state = MainSurvival::PLAYING;
        game->is_blood_moon = false;
        game->is_raining = false;
        clear_toast_layer();
    }
    // Labels and tweens go together. A tween left running could still act in the next test, and a
    // leftover label would change the child counts and the height of the next toast.
    static void clear_toast_layer() {
        game->toast_layer->free_children();
        Tweens::get().clear();
    }
    // A wrong path gives back a readable marker instead of a null pointer, so the failed
    // comparison prints the path that was not found.
    static std::string text_of(const char* path) {
        Label* l = dynamic_cast<Label*>(game->get_node(path));
        return l ? l->text : "<missing " + std::string(path) + ">";
    }
    // A missing bar reads as -1, which none of the expected vitals equals, so a wrong path fails
    // the comparison.
    static double bar_value(const char* path) {
        ProgressBar* b = dynamic_cast<ProgressBar*>(game->get_node(path));
        return b ? b->value : -1.0;
    }
    // Toasts and floating texts are children of the same layer and differ only in the is_toast
    // property: true returns the toasts, false the rest. Labels already queued for deletion are
    // skipped, and the result keeps child order, so index 0 is the oldest.
    static std::vector<Label*> toast_labels(bool toasts) {
        std::vector<Label*> out;
        for (Node* n : game->toast_layer->children())
            if (variant_bool(n->get_prop("is_toast")) == toasts && !n->is_queued_for_deletion())
                out.push_back(dynamic_cast<Label*>(n));
        return out;
    }
    // Advances the whole game at 60 frames a second, so 36 frames are 0.6 s.
    static void frames(int n) {
        for (int i = 0; i < n; i++) run_frame(*game, 1.0 / 60.0);
    }
};

MainSurvival* HudTest::game = nullptr;

TEST_F(HudTest, ClockLabelShowsDayTimeAndPhase) {
    struct Case {
        int day;
        double time;
        bool blood;
        const char* label;
    };
    // Minutes are cut off, not rounded: 5.999 h is 59.94 minutes past five and shows 05:59. The
    // rows also pin the edges of the day: 6.0 is already SIANG, 20.39 is still SIANG and 20.4 is
    // MALAM. A blood moon replaces the phase name.
    const Case cases[] = {
        {3, 20.4, false, "Hari 3 — 20:24 (MALAM)"},
        {1, 14.5, false, "Hari 1 — 14:30 (SIANG)"},
        {5, 6.0 + 5.0 / 60.0, false, "Hari 5 — 06:05 (SIANG)"},
        {5, 3.0, true, "Hari 5 — 03:00 (BLOOD MOON)"},
        {2, 5.999, false, "Hari 2 — 05:59 (MALAM)"},
        {2, 6.0, false, "Hari 2 — 06:00 (SIANG)"},
        {4, 20.39, false, "Hari 4 — 20:23 (SIANG)"},
        {7, 23.9999999999, false, "Hari 7 — 23:59 (MALAM)"},  // never 23:60
        {12, 0.0, false, "Hari 12 — 00:00 (MALAM)"},
    };
    for (const Case& c : cases) {
        game->day_count = c.day;
        game->time_of_day = c.time;
        game->is_blood_moon = c.blood;
        // Called directly, without running a frame, so the clock can't move on between setting the
        // time and reading the label.
        game->_update_hud();
        EXPECT_EQ(text_of("UI/HUD/TopRight/LblTime"), c.label);
    }
}

TEST_F(HudTest, WeatherLineFollowsTheRain) {
    game->_update_hud();
    EXPECT_EQ(text_of("UI/HUD/TopRight/LblWeather"), "CUACA: CERAH TROPIS");
    game->is_raining = true;
    game->_update_hud();
    EXPECT_EQ(text_of("UI/HUD/TopRight/LblWeather"), "CUACA: HUJAN BADAI");
}

// The six values all differ, so a bar wired to the wrong vital can't pass by chance.
TEST_F(HudTest, SixBarsShowTheSixVitals) {
    game->hp = 61;
    game->hunger = 52;
    game->thirst = 43;
    game->stamina = 34;
    game->suhu = 25;
    game->higienitas = 16;
    game->_update_hud();
    EXPECT_EQ(bar_value("UI/HUD/VitalsBox/HPBar"), 61);
    EXPECT_EQ(bar_value("UI/HUD/VitalsBox/HungerBar"), 52);
    EXPECT_EQ(bar_value("UI/HUD/VitalsBox/ThirstBar"), 43);
    EXPECT_EQ(bar_value("UI/HUD/VitalsBox/StaminaBar"), 34);
    // These two bars are reached through the game's own pointers, not a scene path, so the test
    // stops here if they were never made.
    ASSERT_NE(game->temp_bar, nullptr);
    ASSERT_NE(game->hygiene_bar, nullptr);
    EXPECT_EQ(game->temp_bar->value, 25);
    EXPECT_EQ(game->hygiene_bar->value, 16);

    // the two extra bars follow the scene's four, each under its caption
    Node* box = game->get_node("UI/HUD/VitalsBox");
    // Counted from the end, the last four children are caption, bar, caption, bar. With a box of 8
    // they are indices 4 to 7, whatever stands before them.
    const int n = box->child_count();
    ASSERT_GE(n, 8);
    EXPECT_EQ(dynamic_cast<Label*>(box->child(n - 4))->text, "SUHU TUBUH");
    EXPECT_EQ(box->child(n - 3), game->temp_bar);
    EXPECT_EQ(dynamic_cast<Label*>(box->child(n - 2))->text, "HIGIENITAS");
    EXPECT_EQ(box->child(n - 1), game->hygiene_bar);
    EXPECT_TRUE(game->temp_bar->mouse_pass);
}

TEST_F(HudTest, ToastsStackUpwardAndRiseTogether) {
    game->_spawn_toast("satu", "#34d399");
    game->_spawn_toast("dua", "#f87171");
    game->_spawn_toast("tiga", "#38bdf8");
    std::vector<Label*> t = toast_labels(true);
    ASSERT_EQ(t.size(), 3u);
    // Each new toast starts 26 pixels above the one before: 515, 489, 463.
    const float ys[] = {515.0f, 489.0f, 463.0f};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(t[size_t(i)]->position, glm::vec2(390.0f, ys[i]));
        EXPECT_EQ(t[size_t(i)]->font_size, 17);
        EXPECT_EQ(t[size_t(i)]->outline_size, 4);
    }
    EXPECT_EQ(color_to_hex(t[1]->color), "#f87171");

    frames(36);  // 0.6 s: half way up and half faded
    for (int i = 0; i < 3; i++) {
        // Half of the rise is 30 pixels, so the whole is 60. At an even pace over 1.2 s, or 72
        // frames, that is about 0.83 pixels a frame, and a tolerance of 0.6 leaves no room for a
        // frame too many.
        EXPECT_NEAR(t[size_t(i)]->position.y, ys[i] - 30.0f, 0.6f);
        EXPECT_NEAR(t[size_t(i)]->modulate.a, 0.5f, 0.03f);
    }
    // 36 and 40 frames make 76, about 1.27 s. The labels have left the layer by then, so the
    // pointers in t must not be used from here on.
    frames(40);  // past 1.2 s: all gone, and the next toast starts at the bottom again
    EXPECT_EQ(game->toast_layer->child_count(), 0);
    game->_spawn_toast("empat", "#fef08a");
    EXPECT_EQ(toast_labels(true).at(0)->position.y, 515.0f);
}

// The floating text is spawned first, so if stacking counted all children of the layer, the toast
// would start at 489 instead of 515.
TEST_F(HudTest, FloatingTextsDoNotPushToastsUp) {
    // A point straight along the camera's view is sure to lie in front of it, wherever the camera
    // stands.
    const Vector3 ahead = game->camera->position + game->camera->forward() * 10.0f;
    game->_spawn_3d_popup(ahead, "+1 Kayu", "#34d399");
    game->_spawn_toast("Kayu +1", "#34d399");
    EXPECT_EQ(toast_labels(true).at(0)->position.y, 515.0f);
}

TEST_F(HudTest, FloatingTextAppearsAtTheProjectedPointAndRises) {
    const Vector3 ahead = game->camera->position + game->camera->forward() * 10.0f;
    game->_spawn_3d_popup(ahead, "-12", "#ef4444");
    std::vector<Label*> p = toast_labels(false);
    ASSERT_EQ(p.size(), 1u);
    // The label's corner sits 60 pixels left of the projected point and 16 above it.
    const glm::vec2 expected = game->camera->unproject_position(ahead) - glm::vec2(60.0f, 16.0f);
    EXPECT_NEAR(p[0]->position.x, expected.x, 1e-3);
    EXPECT_NEAR(p[0]->position.y, expected.y, 1e-3);
    EXPECT_EQ(p[0]->font_size, 20);
    EXPECT_EQ(p[0]->outline_size, 5);
    frames(60);  // 0.85 s and it is gone
    EXPECT_EQ(game->toast_layer->child_count(), 0);
}

TEST_F(HudTest, NoFloatingTextForAPointBehindTheCamera) {
    const Vector3 behind = game->camera->position - game->camera->forward() * 5.0f;
    // The game is shared, so earlier tests may already have added popups. The count is compared
    // with itself, not with zero, and shows that a point behind the camera is dropped before it is
    // noted there too.
    const size_t noted = game->console_popups.size();
    game->_spawn_3d_popup(behind, "+1 Batu", "#34d399");
    EXPECT_EQ(game->toast_layer->child_count(), 0);
    EXPECT_EQ(game->console_popups.size(), noted);
}

TEST_F(HudTest, CreatureDotsShowTamedAndTigers) {
    struct Case {
        const char* species;
        bool tamed;
        float radius;
        const char* color;
    };
    // Taming decides the colour for a deer: blue when tamed, yellow when wild. A wild wolf gets
    // the same yellow dot as a wild deer, while a wild tiger is red and larger.
    const Case cases[] = {
        {"DEER", true, 2.0f, "#38bdf8"},
        {"TIGER", false, 2.8f, "#ef4444"},
        {"WOLF", false, 2.0f, "#fef08a"},
        {"DEER", false, 2.0f, "#fef08a"},
    };
    for (const Case& c : cases) {
        const RadarDot d = radar_creature_dot(c.species, c.tamed);
        EXPECT_FLOAT_EQ(d.radius, c.radius) << c.species;
        EXPECT_EQ(color_to_hex(d.color), c.color) << c.species;
    }
}

TEST_F(HudTest, RadarMapsThePlayerAndHidesThemInTheCave) {
    Control* ctrl = dynamic_cast<Control*>(game->get_node("UI/HUD/MinimapPanel/MinimapDraw"));
    ASSERT_NE(ctrl, nullptr);
    const glm::vec2 sz = ctrl->global_size;
    ASSERT_GT(sz.x, 0.0f);
    // 68 world units span 36% of the panel's shorter side. For a panel of 200 by 100 the scale is
    // about 0.529 and the centre is (84, 50), so a player at x 20, z -10 lands near (94.6, 44.7).
    // World z runs down the screen.
    const float scale_f = std::min(sz.x, sz.y) * 0.36f / 68.0f;
    const glm::vec2 center(0.42f * sz.x, 0.5f * sz.y);

    game->player->position = Vector3(20.0f, 1.0f, -10.0f);
    RecordingCanvas on_surface;
    game->_on_minimap_draw(on_surface);
    ASSERT_FALSE(on_surface.rects.empty());
    EXPECT_EQ(color_to_hex(on_surface.rects[0].col), "#0c4a6e");
    EXPECT_EQ(on_surface.count_circles(4.8f, "#ffffff"), 1);
    // the player's dot is the last thing drawn, at the mapped point
    const auto& last = on_surface.circles.back();
    EXPECT_EQ(color_to_hex(last.col), "#0284c7");
    EXPECT_NEAR(last.c.x, center.x + 20.0f * scale_f, 1e-3);
    EXPECT_NEAR(last.c.y, center.y - 10.0f * scale_f, 1e-3);
    // one dot per child of Buildings
    EXPECT_EQ(on_surface.count_circles(3.2f, "#f97316"), game->buildings_root->child_count());

    // This far along negative z the player counts as inside the cave, where neither the white ring
    // nor the blue dot may be drawn.
    game->player->position = Vector3(0.0f, 1.0f, -155.0f);
    RecordingCanvas in_cave;
    game->_on_minimap_draw(in_cave);
    EXPECT_EQ(in_cave.count_circles(4.8f, "#ffffff"), 0);
    EXPECT_EQ(in_cave.count_circles(3.2f, "#0284c7"), 0);
    // Brings the player out of the cave again, because later tests use the same game.
    game->player->position = Vector3(20.0f, 1.0f, 22.0f);
}

TEST_F(HudTest, WorldMapNamesItsPlaces) {
    Control* ctrl = dynamic_cast<Control*>(game->get_node("UI/HUD/WorldMapPanel/VBox/MapCanvas"));
    ASSERT_NE(ctrl, nullptr);
    RecordingCanvas c;
    game->_on_world_map_draw(c);
    // The exact count must hold before the loop below, which reads the texts in pairs and would
    // otherwise run past the end on an odd number.
    ASSERT_EQ(c.texts.size(), 16u);  // eight names, each with its shadow first
    const glm::vec2 sz = ctrl->global_size;
    // Same mapping as the radar, but with 0.38 of the shorter side in place of 0.36.
    const float scale_f = std::min(sz.x, sz.y) * 0.38f / 68.0f;
    const glm::vec2 center(0.42f * sz.x, 0.5f * sz.y);
    const glm::vec2 spring = center + glm::vec2(-8.0f, -18.0f) * scale_f;
    // Steps two at a time: the even entry is the shadow, one pixel right and down, and the odd one
    // is the white name over it.
    for (size_t i = 0; i < c.texts.size(); i += 2) {
        EXPECT_EQ(c.texts[i].text, c.texts[i + 1].text);
        EXPECT_EQ(c.texts[i].pos, c.texts[i + 1].pos + glm::vec2(1.0f, 1.0f));
        EXPECT_EQ(color_to_hex(c.texts[i + 1].col), "#ffffff");
        EXPECT_EQ(c.texts[i + 1].size, 14);
        if (c.texts[i].text == "Mata Air") {
            EXPECT_NEAR(c.texts[i + 1].pos.x, spring.x - 68.0f, 1e-3);  // written to the left of its dot
            EXPECT_NEAR(c.texts[i + 1].pos.y, spring.y - 6.0f, 1e-3);
        }
    }
}

// A flash of 0.005 draws nothing at all, not even a faint rectangle. At 0.85 one rectangle covers
// 1280 by 720 with an alpha of 0.85 * 0.35 = 0.2975.
TEST_F(HudTest, LightningFlashWhitensTheScreenOnlyWhenBright) {
    game->lightning_flash = 0.005;
    RecordingCanvas dim;
    game->_on_flash_draw(dim);
    EXPECT_TRUE(dim.rects.empty());
    game->lightning_flash = 0.85;
    RecordingCanvas bright;
    game->_on_flash_draw(bright);
    ASSERT_EQ(bright.rects.size(), 1u);
    EXPECT_EQ(bright.rects[0].size, glm::vec2(1280.0f, 720.0f));
    EXPECT_NEAR(bright.rects[0].col.a, 0.85f * 0.35f, 1e-6);
    // Puts the flash out so that it doesn't stay lit in the shared game.
    game->lightning_flash = 0.0;
}

}  // namespace
