// The pointer over drawn UI: clicks on release, swallowing panels, hover, sliders, wheel, clipping.
// Runs ImGui frames without a window or GL: the drawer only fills draw lists.
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/fonts.h"
#include "engine/ui/ui_draw.h"
#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using T = InputEvent::Type;

class UiPointerTest : public ::testing::Test {
protected:
    Node root{"Root"};
    Control* ui = nullptr;
    std::vector<std::string> heard;  // what the recorder would be told

    void SetUp() override {
        if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
        ui = root.make_child<Control>("UI");
        ui->fill_parent = true;
        UiDrawer::get().on_ui_input = [this](Control* c, const char* what, double) {
            heard.push_back(std::string(what) + " " + c->path_from(&root));
        };
    }
    void TearDown() override {
        UiDrawer::get().on_ui_input = nullptr;
        UiDrawer::get().drop_text_measurer();  // other tests lay out with the headless estimate
    }

    void frame() {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        UiFonts::get().prepare(1.0f);
        ImGui::NewFrame();
        UiDrawer::get().begin_frame(UiViewport::fit(1280, 720));
        UiDrawer::get().draw(&root);
        ImGui::EndFrame();
    }

    bool send(T type, glm::vec2 pos, bool pressed = false, int index = 1) {
        InputEvent ev;
        ev.type = type;
        ev.pos = pos;
        ev.pressed = pressed;
        ev.index = index;
        Input::get().mouse_pos = pos;
        return UiDrawer::get().pointer_event(ev);
    }
    bool click(glm::vec2 pos) {
        send(T::MouseMotion, pos);
        bool took = send(T::MouseButton, pos, true);
        send(T::MouseButton, pos, false);
        return took;
    }

    Button* button_at(Control* parent, const char* name, glm::vec2 pos, int* presses) {
        auto* b = parent->make_child<Button>(name, "OK");
        b->position = pos;
        b->min_size = glm::vec2(200, 50);
        b->on_pressed = [presses]() { (*presses)++; };
        return b;
    }
};

TEST_F(UiPointerTest, AButtonPressesOnReleaseOverItself) {
    int presses = 0;
    button_at(ui, "BtnOk", {100, 100}, &presses);
    frame();
    EXPECT_TRUE(click({150, 120}));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"hover UI/BtnOk", "click UI/BtnOk"}));

    // Pressed on it, released elsewhere: no press (the way out of a mistaken click).
    send(T::MouseButton, {150, 120}, true);
    send(T::MouseMotion, {600, 600});
    send(T::MouseButton, {600, 600}, false);
    EXPECT_EQ(presses, 1);

    // A touch presses it too.
    send(T::TouchPress, {120, 110}, true, 0);
    send(T::TouchRelease, {120, 110}, false, 0);
    EXPECT_EQ(presses, 2);
    // Other mouse buttons do not.
    send(T::MouseButton, {150, 120}, true, 3);
    send(T::MouseButton, {150, 120}, false, 3);
    EXPECT_EQ(presses, 2);
}

TEST_F(UiPointerTest, WhoTakesThePointer) {
    struct Case {
        const char* what;
        bool disabled, hidden, hidden_parent;
        int panel_over;
        bool takes;
        int presses;
    };
    // panel_over: 0 none, 1 a panel that swallows, 2 a panel that lets the pointer pass.
    const Case cases[] = {
        {"a plain button", false, false, false, 0, true, 1},
        {"a disabled button takes the click and does nothing", true, false, false, 0, true, 0},
        {"a hidden button is not there", false, true, false, 0, false, 0},
        {"nor is one in a hidden parent", false, false, true, 0, false, 0},
        {"a swallowing panel above hides it", false, false, false, 1, true, 0},
        {"a passing panel above does not", false, false, false, 2, true, 1},
    };
    for (const Case& c : cases) {
        ui->free_children();
        int presses = 0;
        auto* holder = ui->make_child<Control>("Holder");
        holder->visible = !c.hidden_parent;
        Button* b = button_at(holder, "Btn", {100, 100}, &presses);
        b->disabled = c.disabled;
        b->visible = !c.hidden;
        if (c.panel_over) {
            auto* p = ui->make_child<Panel>("Over");
            p->position = {50, 50};
            p->min_size = {400, 300};
            p->mouse_pass = c.panel_over == 2;
        }
        frame();
        EXPECT_EQ(click({150, 120}), c.takes) << c.what;
        EXPECT_EQ(UiDrawer::get().wants_pointer({150, 120}), c.takes) << c.what;
        EXPECT_EQ(presses, c.presses) << c.what;
        EXPECT_FALSE(UiDrawer::get().wants_pointer({900, 600})) << c.what;
    }
}

TEST_F(UiPointerTest, HoverFiresOnEnteringOnly) {
    int presses = 0, hovers = 0;
    Button* b = button_at(ui, "BtnHover", {100, 100}, &presses);
    b->on_hover = [&hovers]() { hovers++; };
    frame();
    send(T::MouseMotion, {110, 110});
    send(T::MouseMotion, {120, 115});
    EXPECT_EQ(hovers, 1);
    EXPECT_TRUE(b->hovered);
    send(T::MouseMotion, {700, 500});
    EXPECT_FALSE(b->hovered);
    send(T::MouseMotion, {110, 110});
    EXPECT_EQ(hovers, 2);
}

TEST_F(UiPointerTest, DraggingASliderSetsItsValueThroughTheSignal) {
    auto* s = ui->make_child<HSlider>("SldVol");
    s->position = {100, 300};
    s->min_size = {320, 24};
    s->min_value = 0;
    s->max_value = 100;
    s->step = 1;
    std::vector<double> changes;
    s->on_changed = [&changes](double v) { changes.push_back(v); };
    frame();
    send(T::MouseButton, {95 + 1, 310}, false);  // a stray release does nothing
    send(T::MouseButton, {101, 310}, true);  // at the left end: already 0, no signal
    send(T::MouseMotion, {260, 312});  // the middle
    send(T::MouseMotion, {2000, 312});  // past the right end: clamped
    send(T::MouseButton, {2000, 312}, false);
    send(T::MouseMotion, {100, 312});  // no longer dragging
    EXPECT_EQ(changes, (std::vector<double>{50, 100}));
    EXPECT_EQ(s->value(), 100);
    EXPECT_EQ(heard.back(), "slide UI/SldVol");
}

TEST_F(UiPointerTest, TheWheelScrollsTheAreaUnderThePointerAndClipsWhatScrolledAway) {
    auto* scroll = ui->make_child<ScrollContainer>("Scroll");
    scroll->position = {100, 100};
    scroll->min_size = {200, 100};
    auto* list = scroll->make_child<VBox>("List");
    list->separation = 0;
    int presses[10] = {};
    for (int i = 0; i < 10; i++) {
        auto* b = list->make_child<Button>("Row", "row");
        b->min_size = {200, 40};
        b->on_pressed = [&presses, i]() { presses[i]++; };
    }
    frame();
    // Row 3 lies at y 220..260, below the area: not clickable there.
    EXPECT_FALSE(click({150, 230}));
    Input::get().mouse_pos = {150, 150};  // over row 1, inside the area
    InputEvent wheel;
    wheel.type = T::Wheel;
    wheel.wheel = -1;
    EXPECT_TRUE(UiDrawer::get().pointer_event(wheel));
    frame();
    EXPECT_FLOAT_EQ(scroll->scroll_y, 40.0f);
    click({150, 110});  // now the top row of the area is row 1
    EXPECT_EQ(presses[1], 1);
    EXPECT_EQ(presses[0], 0);
    for (int i = 0; i < 20; i++) UiDrawer::get().pointer_event(wheel);
    frame();
    EXPECT_FLOAT_EQ(scroll->scroll_y, 300.0f);  // 400 of rows in a 100 high area
    Input::get().mouse_pos = {900, 600};
    EXPECT_FALSE(UiDrawer::get().pointer_event(wheel));  // outside: the game's wheel
}

TEST_F(UiPointerTest, AButtonThatFreesItselfLeavesNoDanglingTarget) {
    auto* row = ui->make_child<HBox>("Row");
    auto* b = row->make_child<Button>("BtnRebuild", "rebuild");
    b->min_size = {200, 50};
    int presses = 0;
    b->on_pressed = [row, &presses]() {
        presses++;
        row->free_children();
    };
    frame();
    EXPECT_TRUE(click({50, 20}));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(click({50, 20}));  // before the next frame: the freed button is not hit
    EXPECT_EQ(presses, 1);
}

}  // namespace
