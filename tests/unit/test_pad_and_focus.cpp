// The pad's mapping into actions, key rebinding, and the focus ring of the UI layer: scopes, spatial
// moves, disabled buttons, scrolling into view, back and the keys the game keeps.
#include "engine/base/game_host.h"
#include "engine/input/input.h"
#include "engine/input/pad_map.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_focus.h"
#include <gtest/gtest.h>

namespace {

using T = InputEvent::Type;

InputEvent pad_button(const std::string& name, bool down) {
    InputEvent ev;
    ev.type = T::PadButton;
    ev.key = name;
    ev.pressed = down;
    return ev;
}

InputEvent pad_axis(const std::string& name, float v) {
    InputEvent ev;
    ev.type = T::PadAxis;
    ev.key = name;
    ev.strength = v;
    return ev;
}

InputEvent key(const std::string& name, bool down = true) {
    InputEvent ev;
    ev.type = T::Key;
    ev.key = name;
    ev.pressed = down;
    return ev;
}

class PadInputTest : public ::testing::Test {
protected:
    std::vector<InputEvent> heard;
    void SetUp() override {
        Input::get().load_default_map();
        Input::get().release_all();
        Input::get().set_handler([this](const InputEvent& e) { heard.push_back(e); });
    }
    void TearDown() override {
        Input::get().set_handler(nullptr);
        Input::get().intercept = nullptr;
        Input::get().release_all();
        Input::get().load_default_map();
    }
};

TEST_F(PadInputTest, SticksAndTriggersDriveTheirActionsPastTheDeadZone) {
    struct Case {
        const char* axis;
        float raw;
        const char* action;
        float strength;
        const char* other_side;
    };
    const Case cases[] = {
        {"leftx", 0.6f, "move_right", 0.5f, "move_left"},  {"leftx", -1.0f, "move_left", 1.0f, "move_right"},
        {"leftx", 0.15f, "move_right", 0.0f, "move_left"},  // inside the dead zone
        {"lefty", -0.6f, "move_up", 0.5f, "move_down"},    {"rightx", 1.0f, "cam_right", 1.0f, "cam_left"},
        {"righty", -1.0f, "zoom_in", 1.0f, "zoom_out"},    {"triggerleft", 1.0f, "sprint", 1.0f, "crouch"},
    };
    for (const Case& c : cases) {
        Input::get().release_all();
        Input::get().feed(pad_axis(c.axis, c.raw));
        EXPECT_NEAR(Input::get().get_action_strength(c.action), c.strength, 1e-5) << c.axis << " " << c.raw;
        EXPECT_EQ(Input::get().get_action_strength(c.other_side), 0.0f) << c.axis;
        // The recorder writes the pad as pad lines: its strengths are not the keys' or the console's.
        EXPECT_EQ(Input::get().strength_without_pad(c.action), 0.0f);
    }
    // Back to rest lets go; losing the focus lets go of a stick that is still tilted.
    Input::get().feed(pad_axis("leftx", 1.0f));
    Input::get().feed(pad_axis("leftx", 0.0f));
    EXPECT_FALSE(Input::get().is_action_pressed("move_right"));
    Input::get().feed(pad_axis("leftx", 1.0f));
    Input::get().release_all();
    EXPECT_FALSE(Input::get().is_action_pressed("move_right"));
}

TEST_F(PadInputTest, ButtonsCarryTheMappingsActionOncePerPress) {
    const std::pair<const char*, const char*> mapping[] = {
        {"a", "interact"},
        {"x", "use_slot"},
        {"y", "crouch_toggle"},
        {"leftshoulder", "slot_prev"},
        {"rightshoulder", "slot_next"},
        {"dpup", "toggle_craft"},
        {"dpdown", "open_bag"},
        {"dpleft", "toggle_map"},
        {"dpright", "toggle_codex"},
        {"back", "open_cook"},
        {"start", "pause"},
        {"b", ""},
    };
    for (auto [button, action] : mapping) {
        heard.clear();
        Input::get().feed(pad_button(button, true));
        Input::get().feed(pad_button(button, true));  // a second down without an up is no press
        Input::get().feed(pad_button(button, false));
        ASSERT_EQ(heard.size(), 2u) << button;
        EXPECT_EQ(heard[0].type, T::PadButton);
        EXPECT_TRUE(heard[0].pressed);
        EXPECT_EQ(heard[0].action, action) << button;
        EXPECT_FALSE(heard[1].pressed);
    }
}

TEST_F(PadInputTest, WhatTheUiTakesNeverReachesTheGame) {
    Input::get().intercept = [](const InputEvent& ev) {
        return ev.key == "leftx" || ev.key == "a" || ev.key == "Return";
    };
    Input::get().feed(pad_axis("leftx", 1.0f));
    Input::get().feed(pad_button("a", true));
    Input::get().feed(key("Return"));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Input::get().last_taken());
    EXPECT_FALSE(Input::get().is_action_pressed("move_right"));  // a stick steering the ring walks nobody
    Input::get().feed(pad_axis("lefty", 1.0f));
    EXPECT_FALSE(Input::get().last_taken());
    EXPECT_TRUE(Input::get().is_action_pressed("move_down"));
}

TEST_F(PadInputTest, RebindingSwapsOnAClashAndLeavesTheFixedKeys) {
    Input& in = Input::get();
    struct Case {
        const char* action;
        const char* key;
        bool ok;
        const char* other;
        std::vector<std::string> mine, theirs;
    };
    const Case cases[] = {
        // J belongs to the codex: it takes interact's old first key, E
        {"interact", "J", true, "toggle_codex", {"J", "F"}, {"E"}},
        // a key of its own moves to the front
        {"move_left", "Left", true, "move_right", {"Left", "A"}, {"D", "Right"}},
        // a free key replaces the first
        {"toggle_map", "P", true, "toggle_craft", {"P"}, {"C"}},
        // the fixed keys and unknown actions are refused
        {"interact", "M", false, "toggle_codex", {"E", "F"}, {"J"}},
        {"interact", "3", false, "toggle_codex", {"E", "F"}, {"J"}},
        {"interact", "Escape", false, "toggle_codex", {"E", "F"}, {"J"}},
        {"fly", "K", false, "interact", {}, {"E", "F"}},
    };
    for (const Case& c : cases) {
        in.load_default_map();
        EXPECT_EQ(in.rebind(c.action, c.key), c.ok) << c.action << " " << c.key;
        if (!c.mine.empty()) { EXPECT_EQ(in.key_map().at(c.action), c.mine) << c.action << " " << c.key; }
        EXPECT_EQ(in.key_map().at(c.other), c.theirs) << c.action << " " << c.key;
    }
    // Held keys let go on a change, so no action stays held by a key that moved.
    in.load_default_map();
    in.feed(key("W"));
    ASSERT_TRUE(in.is_action_pressed("move_up"));
    in.rebind("move_up", "T");
    EXPECT_FALSE(in.is_action_pressed("move_up"));
}

// ---- the focus ring -----------------------------------------------------------------------------

struct TreeHost : GameHost {
    Control tree{"Root"};
    Node* root() override { return &tree; }
    void fixed_update(double) override {}
    void frame_update(double) override {}
    void input(const InputEvent&) override {}
    void register_console(Console&) override {}
};

class FocusTest : public ::testing::Test {
protected:
    TreeHost host;
    Panel* menu = nullptr;
    Panel* over = nullptr;
    std::vector<std::string> pressed;
    int backs = 0;

    Button* button(Node* parent, const std::string& name) {
        Button* b = parent->make_child<Button>(name, name);
        b->min_size = glm::vec2(120.0f, 40.0f);
        b->on_pressed = [this, name] { pressed.push_back(name); };
        return b;
    }

    void SetUp() override {
        Input::get().load_default_map();
        Input::get().release_all();
        Input::get().set_handler([](const InputEvent&) {});
        host.tree.fill_parent = true;
        menu = host.tree.make_child<Panel>("Menu");
        menu->focus_scope = true;
        menu->on_back = [this] { backs++; };
        VBox* box = menu->make_child<VBox>("VBox");
        box->make_child<Label>("LblTitle", "Judul");
        button(box, "BtnOne");
        button(box, "BtnOff")->disabled = true;
        button(box, "BtnTwo");
        box->make_child<HSlider>("Slider")->max_value = 1.0;
        // a second scope drawn after the menu, hidden for now
        over = host.tree.make_child<Panel>("Over");
        over->position = glm::vec2(600.0f, 100.0f);
        over->focus_scope = true;
        over->hide();
        GridContainer* grid = over->make_child<GridContainer>("Grid");
        grid->columns = 2;
        for (int i = 0; i < 4; i++) button(grid, "Cell" + std::to_string(i));
        connect_ui_focus(&host);
        layout_scene_ui(&host.tree);
    }
    void TearDown() override {
        connect_ui_focus(nullptr);
        Input::get().set_handler(nullptr);
        Input::get().release_all();
    }
    std::string at() { return UiFocus::get().focused_path(); }
    void tap(const std::string& b) {
        Input::get().feed(pad_button(b, true));
        Input::get().feed(pad_button(b, false));
    }
};

TEST_F(FocusTest, AScopeOpensOnItsFirstButtonAndTheRingSkipsDisabledOnes) {
    EXPECT_EQ(at(), "Menu/VBox/BtnOne");
    tap("dpdown");
    EXPECT_EQ(at(), "Menu/VBox/BtnTwo");
    tap("dpdown");
    EXPECT_EQ(at(), "Menu/VBox/Slider");
    // the slider takes left and right as its value; down wraps to the top
    tap("dpright");
    EXPECT_NEAR(dynamic_cast<HSlider*>(host.tree.get_node("Menu/VBox/Slider"))->value(), 1.0, 1e-9);  // a whole step
    tap("dpdown");
    EXPECT_EQ(at(), "Menu/VBox/BtnOne");
    tap("dpup");
    EXPECT_EQ(at(), "Menu/VBox/Slider");
    tap("dpup");
    tap("a");
    EXPECT_EQ(pressed, std::vector<std::string>{"BtnTwo"});
    tap("b");
    EXPECT_EQ(backs, 1);
    // a button that goes away gives the ring back to the first one
    host.tree.get_node("Menu/VBox/BtnTwo")->hide();
    EXPECT_EQ(at(), "Menu/VBox/BtnOne");
}

TEST_F(FocusTest, TheTopmostScopeHoldsTheRingAndAGridMovesBySight) {
    over->show();
    EXPECT_EQ(at(), "Over/Grid/Cell0");
    tap("dpright");
    EXPECT_EQ(at(), "Over/Grid/Cell1");
    tap("dpdown");
    EXPECT_EQ(at(), "Over/Grid/Cell3");
    tap("dpleft");
    EXPECT_EQ(at(), "Over/Grid/Cell2");
    // the stick moves once per tilt, not once per reading
    Input::get().feed(pad_axis("lefty", -0.9f));
    Input::get().feed(pad_axis("lefty", -1.0f));
    EXPECT_EQ(at(), "Over/Grid/Cell0");
    Input::get().feed(pad_axis("lefty", 0.0f));
    Input::get().feed(pad_axis("lefty", 0.9f));
    EXPECT_EQ(at(), "Over/Grid/Cell2");
    // closed, the menu below has the ring again, on its first button
    over->hide();
    EXPECT_EQ(at(), "Menu/VBox/BtnOne");
    // no scope shown: nothing holds it and the pad goes to the game
    menu->hide();
    EXPECT_EQ(at(), "");
    InputEvent a = pad_button("a", true);
    EXPECT_FALSE(UiFocus::get().handle(a));
}

TEST_F(FocusTest, KeysTheScopeKeepsAndKeysItLeavesToTheGame) {
    // Esc backs out where allowed; in a panel of play it stays the game's
    EXPECT_TRUE(UiFocus::get().handle(key("Escape")));
    EXPECT_EQ(backs, 1);
    menu->escape_backs = false;
    EXPECT_FALSE(UiFocus::get().handle(key("Escape")));
    EXPECT_EQ(backs, 1);
    // the arrows walk only menus that allow it; Tab and Return always work the ring
    EXPECT_FALSE(UiFocus::get().handle(key("Down")));
    menu->arrows_navigate = true;
    EXPECT_TRUE(UiFocus::get().handle(key("Down")));
    EXPECT_EQ(at(), "Menu/VBox/BtnTwo");
    EXPECT_TRUE(UiFocus::get().handle(key("Tab")));
    EXPECT_EQ(at(), "Menu/VBox/Slider");
    EXPECT_FALSE(UiFocus::get().handle(key("E")));
    // a control waiting for a key gets the next one, whatever it is
    std::string got;
    UiFocus::get().capture_key = [&got](const std::string& k) { got = k; };
    EXPECT_TRUE(UiFocus::get().handle(key("Escape")));
    EXPECT_EQ(got, "Escape");
    EXPECT_EQ(backs, 1);
}

TEST_F(FocusTest, APadGivesUpAWaitingKeyWithBAndLeavesTheRingAlone) {
    std::vector<std::string> got;
    UiFocus::get().capture_key = [&got](const std::string& k) { got.push_back(k); };
    // while a row waits, the pad moves nothing and presses nothing
    tap("dpdown");
    tap("a");
    Input::get().feed(pad_axis("lefty", 1.0f));
    EXPECT_EQ(at(), "Menu/VBox/BtnOne");
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(UiFocus::get().capture_key != nullptr);
    // B answers it as Esc does, once, and does not back out of the menu
    tap("b");
    EXPECT_EQ(got, std::vector<std::string>{"Escape"});
    EXPECT_EQ(backs, 0);
    EXPECT_TRUE(UiFocus::get().capture_key == nullptr);
    // nothing waits any more: B backs out again
    Input::get().feed(pad_axis("lefty", 0.0f));
    tap("b");
    EXPECT_EQ(backs, 1);
}

TEST_F(FocusTest, TheRingScrollsItsButtonIntoView) {
    menu->hide();
    Panel* list_panel = host.tree.make_child<Panel>("List");
    list_panel->focus_scope = true;
    list_panel->size = glm::vec2(300.0f, 200.0f);
    ScrollContainer* scroll = list_panel->make_child<ScrollContainer>("Scroll");
    VBox* rows = scroll->make_child<VBox>("Rows");
    for (int i = 0; i < 12; i++) button(rows, "Row" + std::to_string(i));
    layout_scene_ui(&host.tree);
    EXPECT_EQ(at(), "List/Scroll/Rows/Row0");
    for (int i = 0; i < 8; i++) tap("dpdown");
    EXPECT_EQ(at(), "List/Scroll/Rows/Row8");
    Control* row = dynamic_cast<Control*>(host.tree.get_node("List/Scroll/Rows/Row8"));
    EXPECT_GT(scroll->scroll_y, 0.0f);
    EXPECT_GE(row->global_pos.y, scroll->global_pos.y);
    EXPECT_LE(row->global_pos.y + row->global_size.y, scroll->global_pos.y + scroll->global_size.y + 0.5f);
    // and back up to the top
    for (int i = 0; i < 8; i++) tap("dpup");
    EXPECT_EQ(scroll->scroll_y, 0.0f);
}

}  // namespace
