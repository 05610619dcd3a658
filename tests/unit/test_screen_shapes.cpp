// The HUD on screens of every shape: anchored to the edges, panels centred, the pinned design spots kept.
#include "camp_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include <algorithm>

namespace {

struct Rect {
    glm::vec2 min, max;
    bool overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

struct FlashCanvas : Canvas {
    std::vector<glm::vec2> rects;
    void draw_rect(glm::vec2, glm::vec2 size, Color, bool, float) override { rects.push_back(size); }
    void draw_circle(glm::vec2, float, Color) override {}
    void draw_arc(glm::vec2, float, float, float, int, Color, float) override {}
    void draw_line(glm::vec2, glm::vec2, Color, float) override {}
    void draw_text(glm::vec2, const std::string&, int, Color) override {}
    void draw_polygon(const std::vector<glm::vec2>&, Color) override {}
};

class ScreenShapeTest : public CampTest {
public:
    void TearDown() override {
        layout_scene_ui(game.get());  // later tests expect the design screen
        CampTest::TearDown();
    }
    // A frame at this screen size: the layout, the frame hooks that follow the screen, the layout again.
    void lay_out(glm::vec2 screen) {
        layout_scene_ui(game.get(), screen);
        SceneTree::get().run_frame_hooks(game.get(), 0.0);
        layout_scene_ui(game.get(), screen);
    }
    Rect rect_of(const char* path) {
        Control* c = game->get_node_as<Control>(path);
        EXPECT_NE(c, nullptr) << path;
        return c ? Rect{c->global_pos, c->global_pos + c->global_size} : Rect{};
    }
};

const char* const HUD_BLOCKS[] = {
    "UI/HUD/VitalsBox",   "UI/HUD/TopRight",       "UI/HUD/QuestBanner",  "UI/HUD/LblPrompt",
    "UI/HUD/HotbarPanel", "UI/HUD/ActionControls", "UI/HUD/MinimapPanel",
};
const char* const MODALS[] = {
    "UI/HUD/CraftPanel", "UI/HUD/BagPanel",   "UI/HUD/ChestPanel", "UI/HUD/MerchantPanel",   "UI/HUD/WorldMapPanel",
    "UI/HUD/CodexPanel", "UI/HUD/PausePanel", "UI/HUD/CookPanel",  "UI/HUD/RecipeBookPanel", "UI/HUD/StoryPanel",
};
// 800 x 600 and 1024 x 768, the design screen, ultra-wide 21:9, and an upright window.
const glm::vec2 SCREENS[] = {{960, 720}, {1280, 720}, {1706, 720}, {960, 1280}};

}  // namespace

// The HUD's blocks stay on the screen, apart from each other, and at their edges: the vitals top
// left, the clock and minimap top right, the hotbar at the bottom, the action buttons bottom right.
TEST_F(ScreenShapeTest, HudBlocksKeepToTheirEdgesAndApart) {
    game->get_node_as<Label>("UI/HUD/QuestBanner/LblQuest")->text =
        "MISI 1/6: Belajar nyalakan api — kumpulkan kayu, lalu nyalakan api unggun di camp (22,24) pakai korek [E].";
    game->_update_hud();
    game->_set_prompt("[AKSI / E] Buka Peti Penyimpanan Kayu");
    for (glm::vec2 s : SCREENS) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        lay_out(s);
        std::vector<Rect> rects;
        for (const char* path : HUD_BLOCKS) {
            SCOPED_TRACE(path);
            Rect r = rect_of(path);
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_GE(r.min.y, 0.0f);
            EXPECT_LE(r.max.x, s.x);
            EXPECT_LE(r.max.y, s.y);
            for (size_t i = 0; i < rects.size(); i++)
                EXPECT_FALSE(r.overlaps(rects[i])) << "overlaps " << HUD_BLOCKS[i];
            rects.push_back(r);
        }
        EXPECT_EQ(rect_of("UI/HUD/VitalsBox").min, glm::vec2(16.0f, 16.0f));
        EXPECT_FLOAT_EQ(rect_of("UI/HUD/TopRight").max.x, s.x - 14.0f);
        EXPECT_FLOAT_EQ(rect_of("UI/HUD/MinimapPanel").max.x, s.x - 14.0f);
        EXPECT_FLOAT_EQ(rect_of("UI/HUD/ActionControls").min.y, s.y - 168.0f);
        EXPECT_FLOAT_EQ(rect_of("UI/HUD/HotbarPanel").min.y, s.y - 100.0f);
        EXPECT_NEAR((rect_of("UI/HUD/HotbarPanel").min.x + rect_of("UI/HUD/HotbarPanel").max.x) * 0.5f, s.x * 0.5f,
                    60.0f);
    }
}

// Every modal panel and the story panel stand centred, whole, on every screen.
TEST_F(ScreenShapeTest, PanelsStandCentred) {
    for (const char* path : MODALS) game->get_node(path)->show();
    for (glm::vec2 s : SCREENS) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        lay_out(s);
        for (const char* path : MODALS) {
            SCOPED_TRACE(path);
            Rect r = rect_of(path);
            EXPECT_NEAR((r.min.x + r.max.x) * 0.5f, s.x * 0.5f, 1.0f);
            EXPECT_NEAR((r.min.y + r.max.y) * 0.5f, s.y * 0.5f, 1.0f);
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_GE(r.min.y, 0.0f);
        }
    }
    game->_close_all_modals_except(nullptr);
    game->story_panel->hide();
}

// The spots pinned on the 1280 x 720 design screen keep their place on the screen: toasts at
// (390, 515 - 26n) of it, the thumb-stick on its left 520/1280, the flash over all of it.
TEST_F(ScreenShapeTest, DesignSpotsKeepTheirPlaceOnTheScreen) {
    for (glm::vec2 s : SCREENS) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        const glm::vec2 spread = s / glm::vec2(1280.0f, 720.0f);
        lay_out(s);
        game->toast_layer->free_children();
        SceneTree::get().flush_queued();
        game->_spawn_toast("satu", "#34d399");
        game->_spawn_toast("dua", "#34d399");
        layout_scene_ui(game.get(), s);
        ASSERT_EQ(game->toast_layer->child_count(), 2);
        auto* first = dynamic_cast<Control*>(game->toast_layer->child(0));
        auto* second = dynamic_cast<Control*>(game->toast_layer->child(1));
        EXPECT_EQ(first->position, glm::vec2(390.0f, 515.0f));  // the design spot itself is as given
        EXPECT_EQ(first->global_pos, glm::vec2(390.0f, 515.0f) * spread);
        EXPECT_EQ(second->global_pos, glm::vec2(390.0f, 489.0f) * spread);

        FlashCanvas flash;
        game->lightning_flash = 0.85;
        game->_on_flash_draw(flash);
        game->lightning_flash = 0.0;
        ASSERT_EQ(flash.rects.size(), 1u);
        EXPECT_EQ(flash.rects[0], s);

        const float zone = 520.0f * spread.x;
        for (float x : {zone - 2.0f, zone + 2.0f}) {
            InputEvent press;
            press.type = InputEvent::Type::TouchPress;
            press.index = 0;
            press.pos = glm::vec2(x, s.y * 0.5f);
            game->input(press);
            EXPECT_EQ(game->stick_id, x < zone ? 0 : -1) << "x " << x;
            InputEvent lift = press;
            lift.type = InputEvent::Type::TouchRelease;
            lift.pressed = false;
            game->input(lift);
        }
    }
}
